#include <gtest/gtest.h>
TEST(ImagePlaceholder, Builds) {}

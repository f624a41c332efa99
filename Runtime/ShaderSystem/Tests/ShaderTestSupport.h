/*
 * Gives tests a scoped capture of log messages, which can be read as a list or counted by
 * substring.
 */
#pragma once

#include <string>
#include <vector>

// Every log message written while it lives.
class ShaderLogCapture
{
public:
    ShaderLogCapture();
    ~ShaderLogCapture();
    ShaderLogCapture(const ShaderLogCapture&) = delete;
    ShaderLogCapture& operator=(const ShaderLogCapture&) = delete;

    const std::vector<std::string>& Messages() const;
    int Count(const std::string& part) const;
};

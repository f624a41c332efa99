/*
 * Turns the command line into a PlayerOptions and checks the files and folders that options name.
 * ParsePlayerOptions looks only at syntax and ranges, while ResolveBundlePath, CheckOutputFile and
 * the two script loaders go to the file system and are called separately, each with its own path.
 * Apart from the usage text, these functions report failure as false with one message in `error`.
 * Parsing stops at the first bad argument, and the options read before it are already stored by
 * then.
 */
#include "Classes/PlayerOptions.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
bool TakesValue(const char* argument)
{
    // An option that takes a value belongs in this list as well as in the parser's chain. Left out
    // here, it would be reported as unknown or incomplete when its value is missing, instead of as
    // wanting one.
    for (const char* option : {"--frames", "--screenshot-every", "--seed", "--level", "--screenshot-dir", "--data",
             "--touches", "--sensors", "--audio-wav", "--screen-scale"})
    {
        if (std::strcmp(argument, option) == 0)
            return true;
    }
    return false;
}
} // namespace

bool ParsePlayerOptions(int argc, const char* const* argv, PlayerOptions& options, std::string& error)
{
    // Starts at 1 because argv[0] is the program. Each branch that takes a value steps `i` past
    // it, and an option given twice keeps its last value.
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        // "--frames --data X" is a missing count, not a count of "--data".
        const bool hasValue = i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0;
        // Only a double dash marks the next option. In "--frames -5" the "-5" counts as a value
        // and is refused below by the range check, while a folder named "--x" has to be written
        // "./--x".
        if (!hasValue && TakesValue(argument))
        {
            error = std::string(argument) + " wants a value";
            return false;
        }
        if ((std::strcmp(argument, "--frames") == 0 || std::strcmp(argument, "--screenshot-every") == 0) && hasValue)
        {
            const bool frames = std::strcmp(argument, "--frames") == 0;
            const char* value = argv[++i];
            const char* end = value + std::strlen(value);
            int count = 0;
            const std::from_chars_result result = std::from_chars(value, end, count);
            // from_chars stops at the first character that does not fit, so "12x" yields 12
            // without an error; comparing the end pointer is what refuses it. Empty text and
            // numbers too large for an int come back as errors.
            if (result.ec != std::errc() || result.ptr != end || count < 1)
            {
                error = std::string(argument) + " wants a count of frames of 1 or more, not '" + value + "'";
                return false;
            }
            (frames ? options.frames : options.screenshotEvery) = count;
            // Records that a frame count was given explicitly, even one equal to the default.
            // --screenshot-every shares this branch but must not set the flag.
            options.framesGiven = options.framesGiven || frames;
        }
        else if (std::strcmp(argument, "--seed") == 0 && hasValue)
        {
            const char* value = argv[++i];
            const char* end = value + std::strlen(value);
            uint32_t seed = 0;
            // For an unsigned type from_chars accepts no minus sign, so "-1" is an error and does
            // not wrap round to 4294967295.
            const std::from_chars_result result = std::from_chars(value, end, seed);
            if (result.ec != std::errc() || result.ptr != end || value == end)
            {
                error = std::string("--seed wants a number from 0 to 4294967295, not '") + value + "'";
                return false;
            }
            options.seed = seed;
        }
        else if (std::strcmp(argument, "--level") == 0 && hasValue)
        {
            // "W:L", both whole numbers; whether the catalog has that level is checked at start.
            const char* value = argv[++i];
            const char* end = value + std::strlen(value);
            int32_t world = 0;
            int32_t level = 0;
            // For "0:1" the first read gives 0 and stops at the colon, and the second starts
            // behind it, gives 1 and must reach the end. "0", "0:" and "0:1x" are all refused.
            // "-1:0" passes here, as the numbers are signed, and is left to the catalog check.
            const std::from_chars_result first = std::from_chars(value, end, world);
            const bool colon = first.ec == std::errc() && first.ptr != value && first.ptr < end && *first.ptr == ':';
            // Without a colon the second read is replaced by a ready-made error, because first.ptr
            // + 1 could lie beyond the end of the text.
            const std::from_chars_result second = colon ? std::from_chars(first.ptr + 1, end, level)
                                                        : std::from_chars_result {end, std::errc::invalid_argument};
            if (!colon || second.ec != std::errc() || second.ptr != end || second.ptr == first.ptr + 1)
            {
                error = std::string("--level wants WORLD:LEVEL, as 0:1, not '") + value + "'";
                return false;
            }
            options.level = std::pair<int32_t, int32_t>(world, level);
        }
        else if (std::strcmp(argument, "--screen-scale") == 0 && hasValue)
        {
            const char* value = argv[++i];
            const char* end = value + std::strlen(value);
            int scale = 0;
            const std::from_chars_result result = std::from_chars(value, end, scale);
            if (result.ec != std::errc() || result.ptr != end || scale < 1 || scale > 3)
            {
                error = std::string("--screen-scale wants 1, 2 or 3 pixels per point, not '") + value + "'";
                return false;
            }
            options.screenScale = scale;
        }
        else if (std::strcmp(argument, "--screenshot-dir") == 0 && hasValue)
            options.screenshotDir = argv[++i];
        else if (std::strcmp(argument, "--data") == 0 && hasValue)
            options.dataFolder = argv[++i];
        else if (std::strcmp(argument, "--touches") == 0 && hasValue)
            options.touchScript = argv[++i];
        else if (std::strcmp(argument, "--sensors") == 0 && hasValue)
            options.sensorScript = argv[++i];
        else if (std::strcmp(argument, "--audio-wav") == 0 && hasValue)
            options.audioWav = argv[++i];
        else if (std::strcmp(argument, "--real-time") == 0)
            options.realTime = true;
        else if (std::strcmp(argument, "--verbose") == 0)
            options.verbose = true;
        else if (std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0)
            options.help = true;
        else
        {
            // Plain words without a dash end here too, since the player takes no positional
            // arguments.
            error = std::string("unknown or incomplete option '") + argument + "'";
            return false;
        }
    }
    // True when exactly one of the two is given. An empty folder name counts as not given.
    if ((options.screenshotEvery > 0) != !options.screenshotDir.empty())
    {
        error = "--screenshot-every and --screenshot-dir go together";
        return false;
    }
    return true;
}

const char* PlayerUsage()
{
    // Nothing ties this text to the parser, so a new option or a changed range or default has to
    // be entered here by hand.
    return "usage: RadirPlayer [options]\n"
           "  --frames N             run N display-link frames (300) after the start-up frames, back to\n"
           "                         back on a simulated clock; without it a touch script plays\n"
           "                         to its end and a second more\n"
           "  --data FOLDER          the player data folder, named Data (./Data)\n"
           "  --real-time            pace the frames by the display (every second 60 Hz refresh: 30/s)\n"
           "  --touches FILE         play a touch script: <seconds> <finger> <phase> <x> <y> per line\n"
           "  --sensors FILE         play a sensor script: accelerometer, gyroscope and device-motion\n"
           "                         readings and game controllers, <seconds> <source> ... per line\n"
           "  --audio-wav FILE       write the audio mix as 16-bit PCM\n"
           "  --screenshot-every N   with --screenshot-dir: every N frames, the frame as a PNG\n"
           "  --screenshot-dir DIR   the folder of those PNG files (made when missing)\n"
           "  --seed N               start the engine's random numbers from N instead of the clock\n"
           "  --level W:L            start in level L of world W (its scene, the level request set);\n"
           "                         a summary of the play is printed at exit\n"
           "  --screen-scale S       the device's screen at S pixels per point (1 to 3; 2), the\n"
           "                         same 375 x 667 points\n"
           "  --verbose              also the stack blocks of plain log lines, the graphics\n"
           "                         extensions and addresses\n"
           "  -h, --help             this text\n";
}

bool ResolveBundlePath(const std::string& dataFolder, std::string& bundlePath, std::string& error)
{
    std::error_code code;
    // Normalising removes "." and ".." parts, so that the last name can be compared: "./Data" run
    // from /work becomes "/work/Data".
    const std::filesystem::path path = std::filesystem::absolute(dataFolder, code).lexically_normal();
    if (code || !std::filesystem::is_directory(path, code))
    {
        error = "no player data folder at '" + dataFolder + "'";
        return false;
    }
    // The engine finds its data as "<bundle>/Data".
    const std::filesystem::path folder = path.has_filename() ? path : path.parent_path();
    // A trailing separator is already dealt with: "/work/Data/" has an empty file name, and its
    // parent path is "/work/Data". The comparison is exact, so "data" is refused.
    if (folder.filename() != "Data")
    {
        error = "the player data folder must be a bundle's folder named 'Data', not '" + dataFolder + "'";
        return false;
    }
    // The caller receives the folder above Data, "/work" in that example.
    bundlePath = folder.parent_path().string();
    return true;
}

bool CheckOutputFile(const std::string& path, std::string& error)
{
    std::error_code code;
    const bool existed = std::filesystem::exists(path, code);
    // Opening for append proves that the path can be written without truncating a file that is
    // already there.
    FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr)
    {
        // errno is read straight after the failed open, before another library call can change it.
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    std::fclose(file);
    // The open created the file if it was missing, so it is removed again and a check leaves no
    // empty file behind.
    if (!existed)
        std::filesystem::remove(path, code);
    return true;
}

namespace
{
// The text of a script file; false with the reason, which names the script as `what`.
bool ReadScriptFile(const std::string& path, const char* what, std::string& text, std::string& error)
{
    // A folder opens as a stream here and reads as an empty script.
    std::error_code code;
    if (std::filesystem::is_directory(path, code))
    {
        error = std::string("the ") + what + " '" + path + "' is a folder";
        return false;
    }
    // Binary mode passes line endings on unchanged, leaving them to the script parser.
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = std::string("cannot read the ") + what + " '" + path + "'";
        return false;
    }
    std::stringstream read;
    // An empty file sets the fail bit on `read`, which is not consulted: the text is then empty
    // and the result still true.
    read << file.rdbuf();
    text = read.str();
    return true;
}
} // namespace

bool LoadTouchScript(const std::string& path, std::vector<ScriptedTouchEvent>& events, std::string& error)
{
    std::string text;
    if (!ReadScriptFile(path, "touch script", text, error))
        return false;
    std::string reason;
    // The parser's reason goes into a local string so that the message can put the script's path
    // in front of it; `error` is left untouched on success.
    if (!ParseTouchScript(text, events, reason))
    {
        error = "touch script '" + path + "': " + reason;
        return false;
    }
    return true;
}

bool LoadSensorScript(const std::string& path, std::vector<ScriptedSensorEvent>& events, std::string& error)
{
    std::string text;
    if (!ReadScriptFile(path, "sensor script", text, error))
        return false;
    std::string reason;
    // Works as LoadTouchScript does, with the sensor parser, so a change to how scripts are read
    // belongs in ReadScriptFile, where both get it.
    if (!ParseSensorScript(text, events, reason))
    {
        error = "sensor script '" + path + "': " + reason;
        return false;
    }
    return true;
}

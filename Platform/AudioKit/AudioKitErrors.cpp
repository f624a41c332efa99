/*
 * Maps two kinds of small integer codes to what callers need: a result code to its text through a
 * table, and a speaker mode to its channel count through a switch. Both accept any int and fall
 * back to a default for values they do not know, so neither reports an error itself. They keep no
 * changing state and can be called from any thread.
 */
#include "Platform/AudioKit/AudioKitErrors.h"

#include "Platform/AudioKit/AudioKitTypes.h"

namespace AudioKit
{
namespace
{
// The position in the table is the result code, so the order must match the Result enum: entry 36
// is the text for kResultInvalidHandle and entry 78 the one for kResultUninitialized. Inserting or
// removing a line shifts every later text. So does losing a comma, because neighbouring string
// literals then join into one. Too many entries fail to compile, but too few do not: the slots
// left at the end become null pointers. The numbers beside some entries are there to check the
// count against.
const char* const kAudioKitErrorTexts[kResultCodeCount] = {
    "No errors.", // 0
    "A tone or stream was started before the previous one finished loading.",
    "Tried to call a function on a data type that does not allow it.",
    "Error trying to allocate a capture device.",
    "The output device could not be reached for capture.",
    "The audio input device is in use elsewhere.",
    "The output device has no free channels for this sound.",
    "Error reading from the capture device.",
    "Error writing to the output device.",
    "A DSP unit was asked to connect to itself.",
    "Ran out of virtual channels.", // 10
    "The output device reported a general failure.",
    "The connection between the two DSP units is not valid.",
    "A DSP unit has no free input for another connection.",
    "A DSP unit was used before it was initialised.",
    "A DSP unit of this kind may not be added twice.",
    "A DSP unit is missing its read callback.",
    "The DSP unit has no parameter of that index.",
    "The DSP unit type is not supported here.",
    "Error loading file.",
    "Couldn't perform seek operation.", // 20
    "Media was ejected while reading.",
    "End of file unexpectedly reached while trying to read essential data (truncated data?).",
    "File not found.",
    "The file ended inside a record.",
    "Unsupported file or audio format.",
    "The HTTP request could not be built.",
    "The HTTP server refused access.",
    "The HTTP proxy needs a login.",
    "The HTTP server answered with an error.",
    "The HTTP request timed out.", // 30
    "The sound is not in a form the hardware can play.",
    "The hardware could not be initialised.",
    "The data is damaged or out of range.",
    "An internal error occurred in the kit.",
    "A call was made while the kit was shutting down.",
    "An invalid object handle was used.", // 36
    "An invalid parameter was passed to this function.",
    "The position is outside the sound.",
    "A speaker pair was set on a channel that has no such speakers.",
    "The sync point belongs to another sound.",
    "This command must be called before the system is initialised.", // 41
    "The vector given is not normalised.",
    "Not enough memory or resources.",
    "The memory pool passed in is too small.",
    "The memory pool was already set.",
    "The network could not be reached.",
    "The network connection was refused.",
    "The network connection timed out.",
    "The network connection was lost.",
    "The stream is not a network stream.", // 50
    "The sound has no sync points.",
    "The sound is still loading.",
    "The function needs a sound that is not a stream.",
    "The operation could not be performed because specified sound/DSP connection is not ready.",
    "The output could not be configured.",
    "The output device could not be created.",
    "The output format is not supported by the device.",
    "The output device is busy.",
    "The output device is missing a required driver.",
    "An error occurred talking to the output driver.", // 60
    "The output device could not be initialised.",
    "The output type does not support this.",
    "The output device ran out of buffer memory.",
    "The output device could not start.",
    "The output device could not be closed.",
    "The plug-in could not be loaded.",
    "The plug-in is missing a required function.",
    "The plug-in has the wrong version.",
    "The plug-in could not be found.",
    "A plug-in instance could not be made.", // 70
    "The record position is outside the buffer.",
    "The reverb instance does not exist.",
    "The sub-sound is already used elsewhere.",
    "The sub-sound has no parent.",
    "The sub-sound index is out of range.",
    "The tag was not found.",
    "The system has too many channels for this call.",
    "This command needs an initialised system.",
    "The operation is not implemented by this build.",
    "The requested operation is not supported.", // 80
    "The sound was not created as a user sound.",
    "The version of a loaded file is not supported.",
    "The event could not be found.",
    "The event failed to play.",
    "The event ran out of instances.",
    "The event is still loading.",
    "The event data is damaged.",
    "The event group could not be found.",
    "The event project could not be found.",
    "The event parameter is out of range.", // 90
    "The music system is not ready.",
    "The music cue could not be found.",
    "The music parameter could not be found.",
    "The music data is damaged.",
    "The media source is not compatible with this call.", // 95
};
} // namespace

// The returned text is a string literal: it stays valid for the whole run, must not be freed, and
// is not null as long as the table is full.
const char* ErrorString(int result)
{
    // Takes a plain int, so the range is checked before indexing. With 96 codes, 95 reads the last
    // entry, while 96 and -1 get the fallback text.
    if (result < 0 || result >= kResultCodeCount)
        return "Unknown error.";
    return kAudioKitErrorTexts[result];
}

// The mode number is not the channel count, although the two agree for mono (1) and stereo (2).
// Quad is mode 3 with 4 channels, and 7.1 is mode 6 with 8. Use this result when sizing
// interleaved data: 1024 frames in 5.1 take 1024 * 6 = 6144 samples.
int SpeakerModeChannels(int speakerMode)
{
    switch (speakerMode)
    {
    case kSpeakerModeMono: return 1;
    case kSpeakerModeQuad: return 4;
    case kSpeakerModeSurround: return 5;
    case kSpeakerMode5Point1: return 6;
    case kSpeakerMode7Point1: return 8;
    // Numbers outside the enum land here as well, so the answer always lies between 1 and 8 and is
    // never zero.
    default: return 2; // raw, stereo and the encoded stereo pair
    }
}
} // namespace AudioKit

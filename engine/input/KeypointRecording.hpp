#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/BodyPose.hpp"

namespace engine {

/// A moment the recording says something happened (a jump, a punch on place 2, ...), for
/// tests that compare what a recogniser found with the truth.
struct KeypointEvent {
    double seconds = 0.0;
    std::string name;
    double value = 0.0;
};

/// Body points recorded picture by picture, as a camera's pose source would queue them,
/// with the true events. The text form, one item per line:
///
///     ftkp 1                          first line: the format and its version
///     # ...                           a comment
///     a <width/height>                the pictures' proportions from here on (4:3 before)
///     e <seconds> <name> [<value>]    a true event
///     f <seconds> [<person> [| <person>]...]
///
/// where a person is 39 numbers, x y confidence for each BodyPart in its order. A frame
/// line with no person is a picture with nobody in it.
class KeypointRecording {
public:
    /// Reads the text form. On failure returns false and says which line is wrong; the
    /// values themselves are not checked (the dispatcher drops bad ones as it would a
    /// camera's), only that they are numbers and the frames' times increase.
    static bool parse(std::string_view text, KeypointRecording& out, std::string& error);
    /// parse() of a file's contents.
    static bool load(const std::string& path, KeypointRecording& out, std::string& error);
    /// The text form; parse(write()) gives the same recording to the printed precision.
    [[nodiscard]] std::string write() const;

    std::vector<BodyFrame> frames;
    std::vector<KeypointEvent> events;
    std::vector<std::string> comments;
};

}  // namespace engine

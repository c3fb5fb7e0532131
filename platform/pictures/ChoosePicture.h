#pragma once
// The questions of a "save picture" command: the save dialog, the extension
// of the chosen filter added to a name without one, the refusal of a type the
// command does not write, and the overwrite question about a name the program
// completed (the dialog itself asks about the name it returned). Answering No
// to that question opens the dialog again.
#include "platform/forms/Text.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pictures {

struct PictureQuestions {
    forms::Text Caption;
    QString Filter;                      // "GIF (*.gif)|*.gif|…"
    std::vector<std::string> Extensions; // one per filter entry, with the dot
    QString Folder;
    // The picture type of a file name; 0 for a type that is refused.
    std::function<int(const std::string&)> TypeOf;
    // Says that the type is refused; unset, a box says so and names the
    // extensions of the filter.
    std::function<void()> RefuseType;
    // Asks about overwriting `name`: mrYes, mrNo or mrCancel.
    std::function<int(const std::string& name)> AskOverwrite;
};

struct ChosenPicture {
    std::string Name;
    int Type = 0;
};

// nullopt when nothing is to be written.
std::optional<ChosenPicture> ChoosePictureFile(const PictureQuestions& questions);

} // namespace pictures

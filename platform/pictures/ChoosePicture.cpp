/*
 * Repeats the save dialog until a name and its type are settled or the command ends. A name
 * without an extension is completed first, because TypeOf judges the final name and the overwrite
 * question is about that name too. TypeOf and AskOverwrite are called unchecked, so the caller
 * must set both.
 */
#include "platform/pictures/ChoosePicture.h"

#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"

#include <algorithm>
#include <filesystem>

namespace pictures {

namespace {

// The refusal names what the dialog writes, so the user knows what to type.
void RefuseType(const std::vector<std::string>& extensions) {
    std::string formats;
    for (const std::string& e : extensions)
        formats += (formats.empty() ? "" : ", ") + e;
    forms::MessageBox(base::Msg(50) + ". " + base::Msg(980) + formats, base::Msg(1),
                      forms::Icon::Warning);
}

} // namespace

std::optional<ChosenPicture> ChoosePictureFile(const PictureQuestions& q) {
    for (;;) {
        const auto choice =
            forms::SaveFile({.caption = q.Caption, .filter = q.Filter, .folder = q.Folder});
        if (!choice)
            return std::nullopt;
        std::string name = choice->path().toStdString();
        const bool completed = std::filesystem::path(name).extension().empty();
        // The filter index counts from 1: with .gif and .bmp, index 2 adds .bmp. The clamp keeps
        // an index of 0 or one past the list inside it.
        if (completed && !q.Extensions.empty())
            name += q.Extensions[size_t(
                std::clamp(choice->filterIndex, 1, int(q.Extensions.size())) - 1)];
        const int type = q.TypeOf(name);
        if (type == 0) {
            if (q.RefuseType)
                q.RefuseType();
            else
                RefuseType(q.Extensions);
            // A refused type ends the command; only No to overwriting reopens the dialog.
            return std::nullopt;
        }
        if (completed && std::filesystem::exists(name)) {
            const int answer = q.AskOverwrite(name);
            if (answer == forms::mrCancel)
                return std::nullopt;
            if (answer == forms::mrNo)
                continue;
        }
        return ChosenPicture{name, type};
    }
}

} // namespace pictures

#include "platform/pictures/ChoosePicture.h"

#include "platform/forms/Dialogs.h"

#include <algorithm>
#include <filesystem>

namespace pictures {

std::optional<ChosenPicture> ChoosePictureFile(const PictureQuestions& q) {
    for (;;) {
        const auto choice =
            forms::SaveFile({.caption = q.Caption, .filter = q.Filter, .folder = q.Folder});
        if (!choice)
            return std::nullopt;
        std::string name = choice->path().toStdString();
        const bool completed = std::filesystem::path(name).extension().empty();
        if (completed && !q.Extensions.empty())
            name += q.Extensions[size_t(
                std::clamp(choice->filterIndex, 1, int(q.Extensions.size())) - 1)];
        const int type = q.TypeOf(name);
        if (type == 0) {
            q.RefuseType();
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

#pragma once

// One question with its options, the correct one marked (the page "Question Answer").

#include "core/json/jsonutil.h"
#include "ui/kit/page.h"

namespace tolvanex {

class QuestionDetailsPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuestionDetailsPage)
public:
    explicit QuestionDetailsPage(Json question, QWidget* parent = nullptr);

private:
    Json _question;
};

} // namespace tolvanex

#pragma once

// One question with its options, the correct one marked (the page "Question Answer").

#include "core/exam/questionrecords.h"
#include "ui/kit/page.h"

namespace tolvanex {

class QuestionDetailsPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuestionDetailsPage)
public:
    // Everything shown is read here: the record need not outlive the constructor.
    explicit QuestionDetailsPage(const QuestionRecord& question, QWidget* parent = nullptr);
};

} // namespace tolvanex

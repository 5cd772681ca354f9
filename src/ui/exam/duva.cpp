#include "ui/exam/duva.h"

#include "core/exam/bankrecord.h"
#include "core/exam/examstate.h"
#include "core/exam/questionfilemanager.h"
#include "ui/common/datafilemanagerpage.h"
#include "ui/exam/enhancedquestionslist.h"
#include "ui/exam/quizpage.h"
#include "ui/exam/readingpage.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/circularprogressindicator.h"
#include "ui/kit/icons.h"
#include "ui/kit/modaloverlay.h"
#include "ui/kit/navigator.h"
#include "ui/kit/sizes.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/theme.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace tolvanex {

namespace {

QString flaggedPath() {
    return examstate::pathOf(examstate::kFlaggedFile);
}

} // namespace

Duva::Duva(QNetworkAccessManager& network, QWidget* parent)
    : Page(parent)
    , _network(network) {
    setObjectName("duva");
    setTitle(QStringLiteral("DUVA Questions"));

    addTextButton(QStringLiteral("Manager"), [this] { openManager(); })->setObjectName("managerButton");
    _quizToggle =
        addActionButton(Icons::material("quiz"), QStringLiteral("Quiz Mode"), [this] { toggleQuizMode(); });
    _quizToggle->setObjectName("quizModeButton");
    _quizToggle->setEnabled(false);
    _readingToggle = addActionButton(Icons::material("chrome_reader_mode"), QStringLiteral("Reading Mode"),
                                     [this] { toggleReadingMode(); });
    _readingToggle->setObjectName("readingModeButton");
    _readingToggle->setEnabled(false);

    _stack = new QStackedWidget(this); // built from the page down: each widget styled once
    auto* loading = new QWidget(_stack);
    auto* ll = new QVBoxLayout(loading);
    ll->addWidget(new CircularProgressIndicator(loading), 0, Qt::AlignCenter);
    _stack->addWidget(loading);
    _error = new QLabel(_stack);
    _error->setObjectName("errorText");
    _error->setTextFormat(Qt::PlainText);
    _error->setWordWrap(true);
    _error->setAlignment(Qt::AlignCenter);
    _error->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::xl);
    _stack->addWidget(_error);
    setBody(_stack);

    QTimer::singleShot(kLoadDelayMs, this, &Duva::_startLoad);
}

Duva::~Duva() = default;

EnhancedQuestionsList* Duva::questionList() const {
    return _list;
}

QuizPage* Duva::quizPage() const {
    return _quiz;
}

ReadingPage* Duva::readingPage() const {
    return _reading;
}

void Duva::_startLoad() {
    // Decryption, parsing and the state files' reconciliation run on a worker; a page closed meanwhile
    // hears nothing of it.
    _load.run([path = questionFilePath()] { return loadExamQuestions(path); },
              [this](QuestionBankLoad load) { _onLoaded(load); });
}

void Duva::_onLoaded(const QuestionBankLoad& load) {
    if (!load.ok()) {
        if (load.fileMissing)
            SnackBar::showMessage(this, kNotFoundSnack, 5000);
        AlertDialog::showAlert(this, QStringLiteral("Error"),
                               QStringLiteral("Error loading questions: ") + load.error +
                                   QStringLiteral(". Download the questions file from the manager."),
                               {QStringLiteral("Close")}, [self = QPointer<Duva>(this)](int) {
                                   if (self)
                                       self->_showFailure();
                               });
        return;
    }
    _questions = load.bank;
    _questionsLoaded = true;
    _quizToggle->setEnabled(true);
    _readingToggle->setEnabled(true);
    // Read once the stored positions are known to refer to this bank.
    _loadFlaggedQuestions();
    _showMode();
    _offerFreshStart();
}

void Duva::_showFailure() {
    _error->setText(QStringLiteral("Error: Exception: ") + kFailedText);
    _stack->setCurrentWidget(_error);
}

void Duva::_loadFlaggedQuestions() {
    if (!_questions || !positionsShownFor(*_questions))
        return; // not known to be this bank's: none is shown
    if (auto list = examstate::readPositionList(flaggedPath()))
        _takeFlagged(std::move(*list));
}

void Duva::_offerFreshStart() {
    // Said once a run: until the user starts afresh the pages show no position, and every save of one
    // says it was not saved.
    static bool told = false;
    if (told || !_questions || !examProgressDamaged())
        return;
    told = true;
    QPointer<Duva> self(this);
    AlertDialog* alert = AlertDialog::showAlert(
        this, kProgressDamagedTitle, kProgressDamagedText,
        {QStringLiteral("Not Now"), QStringLiteral("Start Afresh")}, [self](int choice) {
            if (choice != 1 || !self || !self->_questions)
                return;
            // On the exam store's writer, after the saves queued before: the window does not wait
            // for another program's lock.
            queueProgressAfresh(*self->_questions, QString(), self, [self](const Status& fresh) {
                if (!fresh) {
                    SnackBar::showMessage(self, kSaveFailedPrefix + fresh.error(), kExamMessageMs);
                    return;
                }
                self->_takeFlagged({});
                self->_showMode(); // the open mode starts again on the fresh files
            });
        });
    alert->setObjectName(QStringLiteral("progressDamagedDialog"));
}

void Duva::_takeFlagged(std::vector<int> list) {
    _flaggedCopy.takeFile(std::move(list));
    _flaggedQuestions = _flaggedCopy.shown();
    if (_list)
        _list->setFlaggedQuestions(_flaggedQuestions);
}

// What the file holds now, with this page's flags not yet saved kept on top.
void Duva::_takeInStoredFlags() {
    if (!_questions || !positionsShownFor(*_questions))
        return;
    const QString path = flaggedPath();
    const std::optional<std::vector<int>> current =
        QFileInfo::exists(path) ? examstate::readPositionList(path) : std::vector<int>{};
    if (!current || *current == _flaggedCopy.file())
        return; // unchanged, or it cannot be read now: it vouches for nothing
    const std::vector<int> before = _flaggedCopy.shown();
    _flaggedCopy.takeFile(*current);
    _flaggedQuestions = _flaggedCopy.rebase(before, _flaggedQuestions, _flaggedCopy.shown());
    if (_list)
        _list->setFlaggedQuestions(_flaggedQuestions);
}

void Duva::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    _takeInStoredFlags();
}

void Duva::_saveFlaggedQuestions() {
    // Dropped when another load has moved the stored positions to another bank meanwhile.
    if (!_questions)
        return; // nothing loaded: no bank the positions could name
    // The flag this page changed is one edit, queued after the ones before it and made on what the
    // file holds then; the page takes in the result, with what other pages and programs flagged
    // meanwhile, and its flags still on their way on top.
    const auto change = _flaggedCopy.queue(_flaggedQuestions);
    editExamState(*_questions, examstate::kFlaggedFile, QString(), positionsEdit(change.base, change.mine),
                  this, [this](const ExamWrite& w) {
                      if (w.outcome == StateWrite::Failed)
                          SnackBar::showMessage(this, kSaveFailedPrefix + w.error, kExamMessageMs);
                      else if (w.outcome == StateWrite::Stale)
                          SnackBar::showMessage(this, staleWriteText(), kExamMessageMs);
                      const std::vector<int> before = _flaggedCopy.shown();
                      _flaggedCopy.answered(w.outcome == StateWrite::Written
                                                ? std::optional<std::vector<int>>(positionsOf(w.content))
                                                : std::nullopt);
                      _flaggedQuestions =
                          _flaggedCopy.rebase(before, _flaggedQuestions, _flaggedCopy.shown());
                      if (_list)
                          _list->setFlaggedQuestions(_flaggedQuestions);
                  });
}

void Duva::onFlagToggle(int position, bool flag) {
    examstate::applyFlag(_flaggedQuestions, position, flag);
    _saveFlaggedQuestions();
    if (_list)
        _list->setFlaggedQuestions(_flaggedQuestions);
}

void Duva::toggleQuizMode() {
    if (!_questionsLoaded)
        return;
    _isQuizMode = !_isQuizMode;
    _isReadingMode = false;
    _showMode();
}

void Duva::toggleReadingMode() {
    if (!_questionsLoaded)
        return;
    _isReadingMode = !_isReadingMode;
    _isQuizMode = false;
    _showMode();
}

void Duva::_showMode() {
    // Each mode's page starts afresh whenever its mode is entered.
    if (_list) {
        _stack->removeWidget(_list);
        _list->deleteLater();
    }
    if (_quiz) {
        _stack->removeWidget(_quiz);
        _quiz->deleteLater();
    }
    if (_reading) {
        _stack->removeWidget(_reading);
        _reading->deleteLater();
    }
    QWidget* shown = nullptr;
    if (_isQuizMode) {
        _quiz = new QuizPage(_questions);
        shown = _quiz;
    } else if (_isReadingMode) {
        _reading = new ReadingPage(_questions);
        shown = _reading;
    } else {
        _takeInStoredFlags();
        _list = new EnhancedQuestionsList(_questions, _flaggedQuestions,
                                          [this](int position, bool flag) { onFlagToggle(position, flag); });
        shown = _list;
    }
    _stack->addWidget(shown);
    _stack->setCurrentWidget(shown);
    _quizToggle->setIcon(Icons::material(_isQuizMode ? "list" : "quiz"));
    _quizToggle->setToolTip(_isQuizMode ? QStringLiteral("View List") : QStringLiteral("Quiz Mode"));
    _readingToggle->setIcon(Icons::material(_isReadingMode ? "list" : "chrome_reader_mode"));
    _readingToggle->setToolTip(_isReadingMode ? QStringLiteral("View List") : QStringLiteral("Reading Mode"));
}

void Duva::openManager() {
    if (Navigator* nav = Navigator::of(this))
        nav->pushReplacement(new DataFileManagerPage(new QuestionFileManager(_network)));
}

void Duva::requestLeave(std::function<void(bool)> decide) {
    auto* dialog = AlertDialog::showAlert(
        this, QStringLiteral("Exit DUVA Questions?"),
        QStringLiteral("You'll return to the previous page and any unsaved progress may be lost."),
        {QStringLiteral("Cancel"), QStringLiteral("Exit")},
        [decide = std::move(decide)](int index) { decide(index == 1); });
    dialog->setObjectName("exitDialog");
}

} // namespace tolvanex

/*
 * A top-level window in which an examinee answers the items one at a time. It moves from a start
 * screen, to an instructions panel with practice rows, to item pages. StartTestSession asks for a
 * code, filters the record sets to that subject, shows the window and emits handover. The number
 * field drives navigation: every change of its text runs ShowTestItem, and Next and Back only
 * rewrite that text. Each click on a choice is stored at once and the marks are redrawn from the
 * stored value. Closing saves what is still pending, shows the main window again, emits finished
 * once, and deletes the window.
 */
#include "capture/FrmTest.h"

#include "app/ApplyWindowSkin.h"
#include "app/CaptionLabel.h"
#include "app/Prompts.h"
#include "capture/AnswerStore.h"
#include "capture/ChoiceButton.h"
#include "capture/DigitKeyFilter.h"
#include "capture/TestInstructionsPanel.h"
#include "capture/TestMaterial.h"
#include "capture/TestSubjectPanel.h"
#include "store/AnswerValue.h"
#include "store/CodeLookup.h"
#include "store/Fonts.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "store/TextRules.h"
#include "store/Twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
const QString NeedCode = QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
const QString NoSubject = QStringLiteral("فردي با اين مشخصات وجود ندارد");
// Shared by buildItemArea and showItem, so the third choice keeps its top edge when showItem
// changes its height.
constexpr int ThirdChoiceTop = 5115;
} // namespace

FrmTest::FrmTest(QWidget *mainWindow)
    : QWidget(nullptr,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint)
    , m_mainWindow(mainWindow)
    , m_answer(new RecordSet(Schema::MainFile, Schema::Answer, this))
    , m_ide(new RecordSet(Schema::MainFile, Schema::IDE, this))
    , m_answer2(new RecordSet(Schema::MainFile, Schema::Answer2, this))
    , m_qu(new RecordSet(Schema::MainFile, Schema::Qu, this))
{
    setObjectName(QStringLiteral("FrmTest"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("صفحه اجراي تست"));
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(Twips::toPx(10965), Twips::toPx(8340));
    move(Twips::toPx(2340), Twips::toPx(765));
    m_answer->setObjectName(QStringLiteral("Adodc2"));
    m_ide->setObjectName(QStringLiteral("Adodc3"));
    m_answer2->setObjectName(QStringLiteral("Adodc4"));
    m_qu->setObjectName(QStringLiteral("Adodc6"));
    for (RecordSet *rs : { m_answer, m_ide, m_answer2, m_qu })
        rs->refresh();

    m_subject = new TestSubjectPanel(m_ide, this);
    m_subject->setGeometry(8, 4, width() - 16, 102);
    buildItemArea();
    m_instructions = new TestInstructionsPanel(this);
    m_instructions->setGeometry(Twips::rect(270, 1680, 10530, 6510));
    connect(m_instructions, &TestInstructionsPanel::practiceChosen, this, &FrmTest::choosePractice);
    connect(m_instructions->continueButton(), &QPushButton::clicked, this, &FrmTest::continueToItems);
    buildStartScreen();
    ApplyWindowSkin(this);
    showStartScreen();
}

void FrmTest::buildStartScreen()
{
    m_title = new CaptionLabel(TestMaterial::title(), this);
    m_title->setObjectName(QStringLiteral("SkinLabel3"));
    m_title->setFont(Fonts::titr(20));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setGeometry(Twips::rect(2115, 450, 6405, 960));

    m_intro = new QLabel(TestMaterial::introduction(), this);
    m_intro->setObjectName(QStringLiteral("SkinLabel4"));
    m_intro->setFont(Fonts::nazanin(14, true));
    m_intro->setWordWrap(true);
    m_intro->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    m_intro->setContentsMargins(12, 6, 12, 6);
    m_intro->setGeometry(Twips::rect(600, 3000, 9075, 2095));

    m_start = new QPushButton(QStringLiteral("شروع"), this);
    m_start->setObjectName(QStringLiteral("Command1"));
    m_start->setFont(Fonts::nazanin(14, true));
    m_start->setAutoDefault(true);
    m_start->setGeometry(width() / 2 - 70, Twips::toPx(5400), 140, 40);
    connect(m_start, &QPushButton::clicked, this, &FrmTest::start);
}

void FrmTest::buildItemArea()
{
    m_itemText = new QLabel(this);
    m_itemText->setObjectName(QStringLiteral("SkinLbl5"));
    m_itemText->setFont(Fonts::nazanin(16, true));
    m_itemText->setTextFormat(Qt::PlainText); // an item text as stored, never markup
    m_itemText->setWordWrap(true);
    m_itemText->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    m_itemText->setFrameShape(QFrame::StyledPanel);
    m_itemText->setContentsMargins(10, 4, 10, 4);
    m_itemText->setGeometry(Twips::rect(315, 2070, 9615, 1875));

    QFont choiceFont = Fonts::nazanin(16, true);
    // This overrides the point size that Fonts::nazanin set.
    choiceFont.setPointSizeF(15.75);
    const int tops[] = { 4035, 4575, ThirdChoiceTop };
    for (int i = 0; i < 3; ++i) {
        auto *b = new ChoiceButton(QString(), this);
        b->setObjectName(QStringLiteral("Opt%1").arg(i + 1));
        b->setFont(choiceFont);
        b->setGeometry(Twips::rect(315, tops[i], 9615, i == 2 ? 435 : 495));
        // The lambda captures the button's index, so choose() receives 0, 1 or 2.
        connect(b, &ChoiceButton::clicked, this, [this, i] { choose(i); });
        m_choices << b;
    }

    const int navTop = Twips::toPx(6300);
    m_back = new QPushButton(QStringLiteral("قبلي >>>"), this);
    m_back->setObjectName(QStringLiteral("CmdBack"));
    m_number = new QLineEdit(QStringLiteral("0"), this);
    m_number->setObjectName(QStringLiteral("Text6"));
    m_number->setAlignment(Qt::AlignCenter);
    m_next = new QPushButton(QStringLiteral("<<<  بعدي"), this);
    m_next->setObjectName(QStringLiteral("CmdNext"));
    m_exit = new QPushButton(QStringLiteral("ذخيره و خروج"), this);
    m_exit->setObjectName(QStringLiteral("Command5"));
    for (QWidget *w : { static_cast<QWidget *>(m_back), static_cast<QWidget *>(m_number),
             static_cast<QWidget *>(m_next), static_cast<QWidget *>(m_exit) })
        w->setFont(Fonts::nazanin(13, true));
    // The buttons are laid out right to left from the window's right edge: Back, then the number
    // field, then Next, each 12 px apart.
    m_back->setGeometry(width() - 21 - 140, navTop, 140, 40);
    m_number->setGeometry(width() - 21 - 140 - 12 - 80, navTop + 3, 80, 34);
    m_next->setGeometry(width() - 21 - 140 - 12 - 80 - 12 - 140, navTop, 140, 40);
    m_exit->setGeometry(21, navTop + Twips::toPx(1000), 160, 40);
    m_back->setAutoDefault(true);
    m_exit->setAutoDefault(true);
    m_next->setDefault(true);
    m_number->setToolTip(QStringLiteral("شماره سؤال"));
    DigitKeyFilter::install(m_number);

    // Example: with "7" in the field, Next writes "8", and this connection then shows item 8.
    connect(m_number, &QLineEdit::textChanged, this, &FrmTest::ShowTestItem);
    connect(m_next, &QPushButton::clicked, this,
        [this] { m_number->setText(QString::number(TextRules::leadingNumber(m_number->text()) + 1)); });
    connect(m_back, &QPushButton::clicked, this,
        [this] { m_number->setText(QString::number(TextRules::leadingNumber(m_number->text()) - 1)); });
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
}

bool FrmTest::StartTestSession()
{
    // Prompts are parented to the main window when it is set, otherwise to this window.
    QWidget *owner = m_mainWindow ? m_mainWindow.data() : this;
    m_answer->refresh();
    m_ide->refresh();
    QString code;
    if (!Prompts::input(owner, QStringLiteral("Enter Code "), QStringLiteral(" Plese Insert Code "), &code)
        || code.trimmed().isEmpty()) {
        ShowNotice(owner, NeedCode);
        return false;
    }
    // The lookup runs against the Answer set, so only a subject that has an Answer row can start.
    code = CodeLookup::filter(*m_answer, code);
    if (code.isEmpty()) {
        ShowNotice(owner, NoSubject);
        return false;
    }
    m_code = code;
    m_ide->setFilter(QStringLiteral("code"), code);
    m_answer2->setFilter(QStringLiteral("code"), code);
    // The window is reset to the start screen before it is shown, since it may be reused for
    // another subject.
    showStartScreen();
    show();
    // Shown first, so that closing the main window never leaves the program
    // without a window.
    emit handover();
    return true;
}

void FrmTest::showStartScreen()
{
    m_title->show();
    m_intro->show();
    m_start->show();
    m_subject->hide();
    m_instructions->hide();
    m_itemText->hide();
    for (ChoiceButton *b : std::as_const(m_choices))
        b->hide();
    for (int row = 0; row < 3; ++row)
        ChoiceButton::mark(m_instructions->practiceButtons(row), -1);
    for (QWidget *w : { static_cast<QWidget *>(m_number), static_cast<QWidget *>(m_next),
             static_cast<QWidget *>(m_back), static_cast<QWidget *>(m_exit) })
        w->hide();
    // Without the blocker, writing "0" would run ShowTestItem, which turns 0 into 1 and opens the
    // instructions.
    const QSignalBlocker quiet(m_number);
    m_number->setText(QStringLiteral("0"));
    m_item = 0;
}

void FrmTest::start()
{
    m_subject->show();
    m_instructions->show();
    m_instructions->raise();
    m_itemText->show();
    m_title->hide();
    m_intro->hide();
    m_start->hide();
    // Writing "1" loads item 1 under the raised instructions panel, while the choices are still
    // hidden.
    m_number->setText(QStringLiteral("1"));
    m_instructions->continueButton()->setFocus();
}

void FrmTest::continueToItems()
{
    m_title->hide();
    m_intro->hide();
    m_instructions->hide();
    for (ChoiceButton *b : std::as_const(m_choices))
        b->show();
    m_number->show();
    m_next->show();
    m_back->show();
    m_number->setText(QStringLiteral("1"));
    m_start->hide();
    m_exit->show();
    m_next->setFocus();
}

void FrmTest::ShowTestItem()
{
    const QString text = m_number->text();
    // An emptied field snaps back to "1", and that change runs this method again.
    if (text.isEmpty()) {
        m_number->setText(QStringLiteral("1"));
        return;
    }
    const int n = TextRules::leadingNumber(text);
    // Example: Back on item 1 writes "0", so n is 0. Writing "1" re-enters this method and shows
    // item 1, then the choices are hidden and the instructions come back on top.
    if (n < 1) {
        // Back from item 1 (or a typed 0): item 1 behind the instructions.
        m_number->setText(QStringLiteral("1"));
        for (ChoiceButton *b : std::as_const(m_choices))
            b->hide();
        m_instructions->show();
        m_instructions->raise();
        return;
    }
    // Past the last item, pending answers are written and the notice is shown. Writing ItemCount
    // back re-enters this method and shows the last item.
    if (n > Schema::ItemCount) {
        m_answer->update();
        m_answer2->update();
        ShowNotice(this, QStringLiteral("پايان"));
        m_number->setText(QString::number(Schema::ItemCount));
        return;
    }
    showItem(n);
}

void FrmTest::showItem(int item)
{
    m_item = item;
    // The item's row in Qu is found by ID; the text comes from QUS and the choices from A, B and
    // C.
    m_qu->setFilter(QStringLiteral("ID"), QString::number(item));
    m_itemText->setText(m_qu->value(QStringLiteral("QUS")));
    const char *columns[] = { "A", "B", "C" };
    for (int i = 0; i < 3; ++i)
        m_choices[i]->setText(m_qu->value(QString::fromLatin1(columns[i])));
    // Item 95 has a long third choice that needs two lines.
    const QRect r = Twips::rect(315, ThirdChoiceTop, 9615, item == 95 ? 990 : 435);
    m_choices[2]->setGeometry(r);
    // The mark is read for m_item, so m_item must be set first, as above.
    MarkChoiceFromAnswer();
}

RecordSet *FrmTest::answerSetFor(int item) const
{
    // Items up to FirstHalfLast are stored in Answer, the rest in Answer2.
    return item <= Schema::FirstHalfLast ? m_answer : m_answer2;
}

void FrmTest::MarkChoiceFromAnswer()
{
    const Schema::ItemPlace place = Schema::itemPlace(m_item);
    // An item without a valid place is marked from an empty value.
    const QString value = place.isValid() ? answerSetFor(m_item)->value(place.column) : QString();
    ChoiceButton::mark(m_choices, AnswerValue::choiceOf(value));
}

void FrmTest::choose(int choice)
{
    const Schema::ItemPlace place = Schema::itemPlace(m_item);
    if (!place.isValid())
        return;
    RecordSet *rs = answerSetFor(m_item);
    // The choice is written right away; on failure the user is told and asked to choose again.
    if (!AnswerStore::store(*rs, m_code, place.column, Schema::answerText(choice)))
        reportFailedWrite(*rs);
    MarkChoiceFromAnswer(); // shows what is stored, never an unsaved choice
}

void FrmTest::choosePractice(int row, int choice)
{
    const QString column = TestMaterial::practiceItems().value(row).column;
    const QList<ChoiceButton *> buttons = m_instructions->practiceButtons(row);
    // All practice answers go to the Answer set, in the column that TestMaterial gives for the
    // row.
    if (AnswerStore::store(*m_answer, m_code, column, Schema::practiceText(choice))) {
        ChoiceButton::mark(buttons, choice);
    } else {
        // On failure the row is unmarked, so it never shows an answer that was not stored.
        ChoiceButton::mark(buttons, -1);
        reportFailedWrite(*m_answer);
    }
}

void FrmTest::reportFailedWrite(const RecordSet &rs)
{
    Prompts::message(this, QMessageBox::Warning, QStringLiteral("پيام"),
        QStringLiteral("پاسخ ذخيره نشد؛ لطفاً دوباره انتخاب کنيد.\n%1").arg(rs.lastError()));
}

void FrmTest::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves to the next item only while Next is shown and enabled; on the other screens
        // the key is swallowed.
        if (m_next->isVisible() && m_next->isEnabled())
            m_next->click();
        return;
    case Qt::Key_Escape:
        // Esc closes the window through closeEvent, so it saves as well.
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void FrmTest::saveAndExit()
{
    // Answers are already stored click by click; what may be pending is a
    // changed sex in the subject panel.
    m_answer->update();
    m_answer2->update();
    // Only a pending sex change is written. If writing fails, the user is warned and cancelUpdate
    // drops the edit.
    if (m_ide->isDirty() && !m_ide->update()) {
        Prompts::message(this, QMessageBox::Warning, QStringLiteral("پيام"),
            QStringLiteral("جنسيت آزمودني ذخيره نشد.\n%1").arg(m_ide->lastError()));
        m_ide->cancelUpdate();
    }
    // The sets are reloaded after the writes.
    m_answer->refresh();
    m_ide->refresh();
    m_answer2->refresh();
}

void FrmTest::closeEvent(QCloseEvent *event)
{
    // m_closing makes the save, the main window's return and finished() happen once, even when
    // close events repeat.
    if (!m_closing) {
        m_closing = true;
        saveAndExit();
        if (m_mainWindow)
            m_mainWindow->show();
        emit finished();
    }
    // The close is always accepted; the window never refuses to close.
    event->accept();
}

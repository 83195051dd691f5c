/*
 * Builds the answer-sheet dialog: four SheetPage widgets hold the practice rows and the items, and
 * m_order lists every row in keyboard order beside the subject-code, page, save and exit controls.
 * Choosing a subject filters the two answer record sets by its code, makes sure their rows exist,
 * marks each row from the stored values and shows page 1. Each click or key writes into the
 * pending row of the record set holding that item and sets m_unsaved. writeSheet stores both dirty
 * rows in one transaction and puts the typed values back if that fails. reject asks before unsaved
 * answers are dropped.
 */
#include "capture/Frmp.h"

#include "app/ApplyWindowSkin.h"
#include "app/CaptionLabel.h"
#include "app/Prompts.h"
#include "capture/AnswerStore.h"
#include "capture/SheetItemRow.h"
#include "capture/SheetPage.h"
#include "capture/TestMaterial.h"
#include "store/AnswerValue.h"
#include "store/CodeLookup.h"
#include "store/Fonts.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "store/TextRules.h"
#include "store/Transaction.h"
#include "store/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
const QString NeedCode = QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
const QString NoSubject = QStringLiteral("فردي با اين مشخصات وجود ندارد");
const QString Saved = QStringLiteral("تغييرات با موفقيت ذخيره گرديد");
} // namespace

Frmp::Frmp(QWidget *parent)
    : QDialog(parent)
    , m_answer(new RecordSet(Schema::MainFile, Schema::Answer, this))
    , m_answer2(new RecordSet(Schema::MainFile, Schema::Answer2, this))
    , m_ide(new RecordSet(Schema::MainFile, Schema::IDE, this))
{
    setObjectName(QStringLiteral("Frmp"));
    setWindowTitle(QStringLiteral("پاسخنامه"));
    setLayoutDirection(Qt::RightToLeft);
    // Size and position are given in twips and converted to pixels.
    setFixedSize(Twips::toPx(10545), Twips::toPx(8715));
    move(Twips::toPx(2340), Twips::toPx(765));
    m_answer->setObjectName(QStringLiteral("Adodc2"));
    m_answer2->setObjectName(QStringLiteral("Adodc4"));
    m_ide->setObjectName(QStringLiteral("Adodc8"));
    for (RecordSet *rs : { m_answer, m_answer2, m_ide })
        rs->refresh();

    // Each page: object name, whether the group box shows the caption, width in twips, and its
    // first and last item; only the page starting at item 1 gets the practice rows.
    const struct {
        const char *name;
        bool caption;
        int width, first, last;
    } pages[] = { { "Frame3", true, 6735, 1, 40 }, { "Frame5", false, 6315, 41, 100 },
        { "Frame6", true, 6315, 101, 160 }, { "Frame9", true, 4305, 161, Schema::ItemCount } };
    for (const auto &p : pages) {
        auto *page = new SheetPage(QString::fromLatin1(p.name), p.caption ? QStringLiteral("پاسخنامه") : QString(),
            p.first, p.last, p.first == 1, this);
        page->setGeometry(Twips::rect(450, 180, p.width, 7905));
        page->setToolTip(SheetItemRow::keyHelp());
        page->hide();
        m_pages << page;
    }
    // m_order starts with the practice rows, so keyboard moves run from the practice rows straight
    // into item 1.
    m_order = m_pages[0]->practiceRows().toVector();
    // Items are appended in number order by asking every page for the row of each item, so the
    // list follows item numbers whatever page holds them.
    for (int i = 1; i <= Schema::ItemCount; ++i)
        for (SheetPage *page : std::as_const(m_pages))
            if (SheetItemRow *row = page->itemRow(i))
                m_order << row;

    for (int r = 0; r < m_order.size(); ++r) {
        SheetItemRow *row = m_order[r];
        // With the three practice rows at r = 0, 1 and 2, r = 3 gives item 1 and r = 189 gives
        // item 187; practice rows get 0, -1 or -2 and take the other branch.
        const int item = r - 2; // practice rows have 0 and below
        if (item >= 1) {
            connect(row, &SheetItemRow::chosen, this, [this, item](int c) { setChoice(item, c); });
            connect(row, &SheetItemRow::cleared, this, [this, item] { setChoice(item, -1); });
        } else {
            // The practice index r is also the position in TestMaterial::practiceItems(), which
            // setPractice uses to find the column.
            const int practice = r;
            connect(row, &SheetItemRow::chosen, this, [this, practice](int c) { setPractice(practice, c); });
            connect(row, &SheetItemRow::cleared, this, [this, practice] { setPractice(practice, -1); });
        }
        connect(row, &SheetItemRow::moveRequested, this, [this, row](int step) { moveFocus(row, step); });
        // After a PageDown or PageUp the first item of the page now shown takes the focus; when no
        // page is shown (0), nothing does.
        connect(row, &SheetItemRow::pageRequested, this, [this](int step) {
            turnPage(step);
            if (const int p = shownPage())
                if (SheetItemRow *first = m_pages[p - 1]->itemRow(m_pages[p - 1]->firstItem()))
                    first->setFocus();
        });
    }
    buildControls();
    ApplyWindowSkin(this);
    // Save, next and back stay disabled until a subject has been chosen.
    enableSubjectButtons(false);
}

void Frmp::buildControls()
{
    const QFont font = Fonts::nazanin(12, true);
    // x is just right of the first page (450 + 6735 twips) plus 14 px, and w is the width left
    // over less a 12 px margin; place() positions every control relative to x.
    const int x = Twips::toPx(450 + 6735) + 14, w = width() - x - 12;
    auto place = [&](QWidget *widget, int left, int top, int width, int height = 32) {
        widget->setFont(font);
        widget->setGeometry(x + left, top, width, height);
    };
    auto *codeLabel = new CaptionLabel(QStringLiteral(":کد آزمودني"), this);
    place(codeLabel, 0, 14, w, 26);
    m_codeField = new QLineEdit(this);
    m_codeField->setObjectName(QStringLiteral("Text4"));
    m_codeField->setAlignment(Qt::AlignCenter);
    // The code field sits at the right end of its line and the choose button fills the rest,
    // leaving a 6 px gap.
    place(m_codeField, w - 80, 42, 80);
    m_choose = new QPushButton(QStringLiteral("انتخاب آزمودني"), this);
    m_choose->setObjectName(QStringLiteral("Command3"));
    place(m_choose, 0, 42, w - 86);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text10"));
    m_name->setReadOnly(true);
    m_name->setFocusPolicy(Qt::NoFocus);
    place(m_name, 0, 82, w);

    auto *pageLabel = new CaptionLabel(QStringLiteral(":صفحه"), this);
    place(pageLabel, w - 60, 134, 60, 30);
    m_page = new QLineEdit(QStringLiteral("1"), this);
    m_page->setObjectName(QStringLiteral("Text3"));
    m_page->setAlignment(Qt::AlignCenter);
    place(m_page, w - 110, 134, 46, 30);
    m_next = new QPushButton(QStringLiteral("بعدي >>>"), this);
    m_next->setObjectName(QStringLiteral("Cmdnext"));
    place(m_next, 0, 172, w / 2 - 3);
    m_back = new QPushButton(QStringLiteral("<<< قبلي"), this);
    m_back->setObjectName(QStringLiteral("Cmdback"));
    place(m_back, w / 2 + 3, 172, w - w / 2 - 3);
    m_save = new QPushButton(QStringLiteral("ذخيره"), this);
    m_save->setObjectName(QStringLiteral("Command1"));
    place(m_save, 0, 226, w, 36);
    m_exit = new QPushButton(QStringLiteral("خروج"), this);
    m_exit->setObjectName(QStringLiteral("Command2"));
    place(m_exit, 0, 270, w, 36);
    // Hidden flag, "1" after an item answer changes; a page turn saves only while it is "1" and
    // sets it back to "0" when the save succeeds.
    m_changed = new QLineEdit(QStringLiteral("0"), this);
    m_changed->setObjectName(QStringLiteral("Text13"));
    m_changed->hide();

    auto *help = new QLabel(SheetItemRow::keyHelp(), this);
    help->setObjectName(QStringLiteral("KeyHelp"));
    help->setWordWrap(true);
    help->setFont(Fonts::nazanin(9, false));
    help->setAlignment(Qt::AlignTop | Qt::AlignRight | Qt::AlignAbsolute);
    help->setGeometry(x, 322, w, height() - 322 - 10);

    // Without auto-default, Enter in the code field or on a row is not also taken as a click on
    // the dialog's default button.
    for (QPushButton *b : { m_choose, m_next, m_back, m_save, m_exit })
        b->setAutoDefault(false);
    connect(m_codeField, &QLineEdit::returnPressed, this, &Frmp::ChooseSheetSubject);
    connect(m_choose, &QPushButton::clicked, this, &Frmp::ChooseSheetSubject);
    // Every change of the page text, including the setText calls in turnPage and ShowSheetPage,
    // goes through ShowSheetPage.
    connect(m_page, &QLineEdit::textChanged, this, &Frmp::ShowSheetPage);
    connect(m_next, &QPushButton::clicked, this, &Frmp::nextPage);
    connect(m_back, &QPushButton::clicked, this, &Frmp::previousPage);
    connect(m_save, &QPushButton::clicked, this, &Frmp::SaveSheet);
    connect(m_exit, &QPushButton::clicked, this, &Frmp::reject);
}

RecordSet *Frmp::answerSetFor(int item) const
{
    // Items up to Schema::FirstHalfLast live in the first answer row and the rest in the second;
    // practice answers always go to m_answer.
    return item <= Schema::FirstHalfLast ? m_answer : m_answer2;
}

bool Frmp::hasCodeOrTell()
{
    // A field holding only spaces counts as empty.
    if (!m_codeField->text().trimmed().isEmpty())
        return true;
    ShowNotice(this, NeedCode);
    m_codeField->setFocus();
    return false;
}

void Frmp::enableSubjectButtons(bool on)
{
    for (QPushButton *b : { m_save, m_next, m_back })
        b->setEnabled(on);
}

void Frmp::dropPendingRows()
{
    // Only record sets with pending edits are cancelled.
    for (RecordSet *rs : { m_answer, m_answer2 })
        if (rs->isDirty())
            rs->cancelUpdate();
}

void Frmp::ChooseSheetSubject()
{
    if (!hasCodeOrTell())
        return;
    // Changes typed for the subject shown are written before another is
    // chosen; if that fails the sheet stays with them.
    if (m_unsaved && !m_code.isEmpty() && !SaveSheet())
        return;
    // When the previous subject needed no save, any pending edits left on its rows are discarded
    // here before the record sets are filtered to the new code.
    dropPendingRows();
    // The name below is read from m_ide's current row, so the lookup must leave it on the subject
    // found.
    const QString code = CodeLookup::filter(*m_ide, m_codeField->text());
    // With an unknown code every page is hidden and m_code is cleared, so setChoice and
    // setPractice ignore further clicks.
    if (code.isEmpty()) {
        ShowNotice(this, NoSubject);
        enableSubjectButtons(false);
        for (SheetPage *page : std::as_const(m_pages))
            page->hide();
        m_code.clear();
        m_name->clear();
        m_codeField->setFocus();
        return;
    }
    m_answer->setFilter(QStringLiteral("code"), code);
    m_answer2->setFilter(QStringLiteral("code"), code);
    m_code = code;
    m_name->setText(m_ide->value(QStringLiteral("FName")) + QLatin1Char(' ') + m_ide->value(QStringLiteral("LName")));
    // A subject whose answer rows are missing gets them when the sheet is
    // saved, so nothing typed for it is lost.
    AnswerStore::ensureRow(*m_answer, code);
    AnswerStore::ensureRow(*m_answer2, code);
    ShowSheetAnswers();
    {
        // The blocker stops setText from calling ShowSheetPage early; ShowSheetPage is then called
        // explicitly, which also covers the case where the text was already "1" and textChanged
        // would not have fired.
        const QSignalBlocker quiet(m_page);
        m_page->setText(QStringLiteral("1"));
    }
    ShowSheetPage();
    m_changed->setText(QStringLiteral("0"));
    m_unsaved = false;
    enableSubjectButtons(true);
    // Index 3 is item 1, the first row after the three practice rows.
    if (m_order.size() > 3)
        m_order[3]->setFocus(); // item 1
}

void Frmp::ShowSheetAnswers()
{
    for (int r = 0; r < m_order.size(); ++r) {
        const int item = r - 2;
        if (item >= 1) {
            // An item row reads the column named by its item number, e.g. column "45", from the
            // record set that holds that item.
            m_order[r]->mark(AnswerValue::choiceOf(answerSetFor(item)->value(QString::number(item))));
        } else {
            const QString column = TestMaterial::practiceItems().value(r).column;
            m_order[r]->mark(AnswerStore::practiceChoice(m_answer->value(column)));
        }
    }
}

void Frmp::ShowSheetPage()
{
    // The text is corrected rather than rejected: "0" becomes "1" and "7" becomes "4", and the
    // textChanged signal re-enters this method with the corrected page.
    const int p = TextRules::leadingNumber(m_page->text());
    if (p < 1) {
        m_page->setText(QStringLiteral("1"));
        return;
    }
    if (p > m_pages.size()) {
        m_page->setText(QString::number(m_pages.size()));
        return;
    }
    // The text is still corrected without a subject, but the pages stay hidden.
    if (m_code.isEmpty())
        return; // no subject: no page is shown
    for (int k = 0; k < m_pages.size(); ++k)
        m_pages[k]->setVisible(k == p - 1);
}

int Frmp::shownPage() const
{
    // isVisibleTo(this) answers for the page itself, so the result holds even while the dialog is
    // hidden.
    for (int k = 0; k < m_pages.size(); ++k)
        if (m_pages[k]->isVisibleTo(this))
            return k + 1;
    return 0;
}

void Frmp::turnPage(int step)
{
    // This checks only the code field, not m_code, so with text typed but no subject chosen the
    // page number still changes but no page is shown.
    if (!hasCodeOrTell())
        return;
    // From page 4, next gives "5", which ShowSheetPage clamps back to 4.
    m_page->setText(QString::number(TextRules::leadingNumber(m_page->text()) + step));
    // Only item answers set m_changed; practice answers are written only by an explicit save or
    // when the dialog is closed.
    if (m_changed->text() == QLatin1String("1") && SaveSheet())
        m_changed->setText(QStringLiteral("0"));
}

void Frmp::nextPage()
{
    turnPage(1);
}

void Frmp::previousPage()
{
    turnPage(-1);
}

void Frmp::setChoice(int item, int choice)
{
    if (m_code.isEmpty())
        return;
    // A negative choice writes an empty value, which clears the stored answer.
    answerSetFor(item)->setValue(QString::number(item), choice < 0 ? QString() : Schema::answerText(choice));
    m_changed->setText(QStringLiteral("1"));
    m_unsaved = true;
}

void Frmp::setPractice(int row, int choice)
{
    if (m_code.isEmpty())
        return;
    m_answer->setValue(
        TestMaterial::practiceItems().value(row).column, choice < 0 ? QString() : Schema::practiceText(choice));
    m_unsaved = true;
}

bool Frmp::SaveSheet()
{
    // With text in the code field but no subject chosen this returns false without any message.
    if (!hasCodeOrTell() || m_code.isEmpty())
        return false;
    return writeSheet();
}

bool Frmp::writeSheet()
{
    // The subject's two rows are written in one transaction: a sheet is
    // stored whole or not at all, so a failure or a crash between the two
    // writes never leaves half of the answers stored.
    QList<RecordSet *> dirty;
    // Each dirty row's column values are copied before the update, so they can be put back if the
    // write fails.
    QList<QHash<QString, QString>> typed;
    for (RecordSet *rs : { m_answer, m_answer2 }) {
        if (!rs->isDirty())
            continue;
        QHash<QString, QString> values;
        for (const QString &column : rs->columns())
            values.insert(column, rs->value(column));
        dirty << rs;
        typed << values;
    }
    QString error;
    // With no dirty row no transaction is opened, the error stays empty and the save is reported
    // as a success.
    if (!dirty.isEmpty()) {
        Transaction t(Schema::MainFile);
        // When the transaction could not start, the error is set and no row is updated.
        if (!t.isActive())
            error = t.lastError();
        // Updating stops at the first row that fails, and its error is the one shown.
        for (RecordSet *rs : std::as_const(dirty))
            if (error.isEmpty() && !rs->update())
                error = rs->lastError();
        if (error.isEmpty() && !t.commit())
            error = t.lastError();
    }
    if (!error.isEmpty()) {
        // Nothing was stored: the rows show what is stored again and every
        // answer typed is pending once more, to be saved later.
        for (int i = 0; i < dirty.size(); ++i)
            keepTyped(dirty[i], typed[i]);
        Prompts::message(this, QMessageBox::Warning, QStringLiteral("پيام"),
            QStringLiteral("تغييرات ذخيره نشد؛ پاسخها هنوز در پاسخنامه هستند و مي توانيد دوباره ذخيره "
                           "کنيد.\n%1")
                .arg(error));
        return false;
    }
    m_unsaved = false;
    // The sheet is typed on without looking up: the notice must not take
    // the keyboard from the items.
    ShowPassingNotice(this, Saved);
    return true;
}

void Frmp::keepTyped(RecordSet *rs, const QHash<QString, QString> &typed)
{
    // Pending edits are cancelled and the filter is set again so the row is reloaded from storage;
    // every column copied before the write is then set again, leaving the row dirty for the next
    // save.
    if (rs->isDirty())
        rs->cancelUpdate();
    rs->setFilter(QStringLiteral("code"), m_code);
    AnswerStore::ensureRow(*rs, m_code);
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        rs->setValue(it.key(), it.value());
}

void Frmp::moveFocus(SheetItemRow *from, int step)
{
    // step is ±1 or ±20; a target before the first practice row or after item 187 is ignored.
    const int target = m_order.indexOf(from) + step;
    if (target < 0 || target >= m_order.size())
        return;
    SheetItemRow *row = m_order[target];
    // Each row is a child of its page, so the page that holds the target row is found by comparing
    // parents.
    int page = 1;
    for (int k = 0; k < m_pages.size(); ++k)
        if (row->parentWidget() == m_pages[k])
            page = k + 1;
    const int shown = shownPage();
    // Only one page is turned, towards the target; the row is focused only if it is visible
    // afterwards. turnPage needs text in the code field and may save.
    if (shown && page != shown)
        turnPage(page > shown ? 1 : -1);
    if (row->isVisibleTo(this))
        row->setFocus(Qt::OtherFocusReason);
}

void Frmp::reject()
{
    if (m_unsaved && !m_code.isEmpty()) {
        const auto answer = Prompts::message(this, QMessageBox::Question, QStringLiteral("پاسخنامه"),
            QStringLiteral("پاسخهاي واردشده براي اين آزمودني هنوز ذخيره نشده است. ذخيره شود؟"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Cancel keeps the dialog open, as does a failed save after Yes; No drops the answers.
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes && !writeSheet())
            return; // the failure was shown; the answers stay on the sheet
    }
    dropPendingRows();
    m_unsaved = false;
    m_changed->setText(QStringLiteral("0"));
    // The rows are made sure to exist again and the marks are redrawn from the stored values.
    if (!m_code.isEmpty()) {
        // Shown again later, the sheet shows what is stored.
        AnswerStore::ensureRow(*m_answer, m_code);
        AnswerStore::ensureRow(*m_answer2, m_code);
        ShowSheetAnswers();
    }
    QDialog::reject();
}

/*
 * Edits the stored text of one questionnaire item and its three choices, picked by typing a number
 * or stepping with the previous and next buttons. Each signalled change of the number field runs
 * numberChanged, which first settles the shown item's unsaved edits, then filters the item record
 * set to that ID so the bound text edits show its row, or makes them read-only when there is none.
 * The text edits are tied to the record set's columns through the FieldBinder only on first use.
 * Saving, cancelling, importing and hiding all pass through settleEdits or write, so pending edits
 * are asked about, written or dropped rather than silently lost.
 */
#include "app/ItemEditor.h"

#include "app/CaptionLabel.h"
#include "app/FieldBinder.h"
#include "app/ItemImportDialog.h"
#include "app/Prompts.h"
#include "store/Fonts.h"
#include "store/RecordSet.h"
#include "store/TextRules.h"
#include "store/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

namespace
{
const QString Title = QStringLiteral("ويرايش سوالات");

// The item number of a typed text: a whole number in any digits, else 0.
int itemNumber(const QString &text)
{
    // Digits are made ASCII before parsing. "0", a negative number or text that does not parse all
    // give 0, which later means no row.
    const QString t = TextRules::toAsciiDigits(text).trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && n > 0 ? n : 0;
}
} // namespace

ItemEditor::ItemEditor(RecordSet *items, FieldBinder *binder, QWidget *parent)
    : QFrame(parent)
    , m_items(items)
    , m_binder(binder)
{
    setObjectName(QStringLiteral("Frame1"));
    setProperty("skinPanel", true);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setGeometry(Twips::rect(405, 270, 7485, 4470));
    hide();

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);

    auto caption = [this](const QString &text) {
        auto *l = new CaptionLabel(text, this);
        l->setFont(Fonts::nazanin(12, true));
        l->setAlignment(Qt::AlignTop | Qt::AlignRight | Qt::AlignAbsolute);
        return l;
    };

    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("Text25"));
    m_number->setFont(Fonts::nazanin(12, true));
    m_number->setAlignment(Qt::AlignCenter);
    m_number->setFixedWidth(70);
    auto *previous = new QPushButton(QStringLiteral("<<<قبلي"), this);
    previous->setObjectName(QStringLiteral("CmdItemPrevious"));
    auto *next = new QPushButton(QStringLiteral("بعدي >>>"), this);
    next->setObjectName(QStringLiteral("CmdItemNext"));
    auto *numberRow = new QHBoxLayout;
    numberRow->setSpacing(8);
    numberRow->addWidget(m_number);
    numberRow->addStretch();
    numberRow->addWidget(previous);
    numberRow->addWidget(next);
    grid->addWidget(caption(QStringLiteral(":شماره سوال")), 0, 0);
    grid->addLayout(numberRow, 0, 1);

    // Each edit keeps its column in a "column" property, read later by bindTexts. share splits the
    // spare height, so the question gets four parts to each choice's one.
    const struct {
        const char *name;
        const char *column;
        QString caption;
        int share; // of the height left for the texts
    } texts[] = {
        { "TextQuestion", "QUS", QStringLiteral(":سوال"), 4 },
        { "TextChoiceA", "A", QStringLiteral(":الف"), 1 },
        { "TextChoiceB", "B", QStringLiteral(":ب"), 1 },
        { "TextChoiceC", "C", QStringLiteral(":ج"), 1 },
    };
    int row = 1;
    for (const auto &t : texts) {
        auto *edit = new QPlainTextEdit(this);
        edit->setObjectName(QLatin1String(t.name));
        edit->setFont(Fonts::nazanin(12, false));
        edit->setLayoutDirection(Qt::RightToLeft);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setTabChangesFocus(true);
        // Paragraphs read right to left and wrap at word ends.
        QTextOption option(Qt::AlignRight | Qt::AlignAbsolute);
        option.setTextDirection(Qt::RightToLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        edit->document()->setDefaultTextOption(option);
        edit->document()->setDocumentMargin(2);
        edit->setMinimumHeight(edit->fontMetrics().lineSpacing() + 8);
        grid->addWidget(caption(t.caption), row, 0);
        grid->addWidget(edit, row, 1);
        grid->setRowStretch(row, t.share);
        edit->setProperty("column", QLatin1String(t.column));
        m_texts << edit;
        ++row;
    }
    grid->setColumnStretch(1, 1);

    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(10);
    auto *saveButton = new QPushButton(QStringLiteral("ذخيره "), this);
    saveButton->setObjectName(QStringLiteral("CmdItemSave"));
    m_cancel = new QPushButton(QStringLiteral("انصراف"), this);
    m_cancel->setObjectName(QStringLiteral("CmdItemCancel"));
    m_buttons->addStretch();
    m_buttons->addWidget(saveButton);
    m_buttons->addWidget(m_cancel);
    m_buttons->addStretch();
    grid->addLayout(m_buttons, row + 1, 0, 1, 2);
    for (QPushButton *b : { previous, next, saveButton, m_cancel }) {
        b->setFont(Fonts::nazanin(12, true));
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }

    connect(m_number, &QLineEdit::textChanged, this, &ItemEditor::numberChanged);
    connect(previous, &QPushButton::clicked, this, [this] { step(-1); });
    connect(next, &QPushButton::clicked, this, [this] { step(1); });
    connect(saveButton, &QPushButton::clicked, this, &ItemEditor::save);
    connect(m_cancel, &QPushButton::clicked, this, &ItemEditor::cancel);
    // The import button goes through addButton, so it sits before the cancel button.
    connect(addButton(QStringLiteral("ورود از فايل"), QStringLiteral("CmdItemImport")), &QPushButton::clicked, this,
        &ItemEditor::importTexts);
}

void ItemEditor::importTexts()
{
    if (!settleEdits())
        return;
    if (ItemImportDialog::run(window()))
        reload();
}

QPushButton *ItemEditor::addButton(const QString &caption, const QString &objectName)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    b->setFont(Fonts::nazanin(12, true));
    b->setAutoDefault(false);
    b->setMinimumWidth(90);
    // Inserting at the cancel button's index puts the new button just before it. With the row
    // stretch, save, cancel, stretch, cancel is at index 2, so a first added button lands between
    // save and cancel.
    m_buttons->insertWidget(m_buttons->indexOf(m_cancel), b);
    return b;
}

// The texts are tied to the items when the editor first opens: laying out
// long paragraphs nobody looks at would only slow the program's start.
void ItemEditor::bindTexts()
{
    // m_bound is set before binding, so each edit is bound once. With no record set nothing is
    // bound, and a later call tries again.
    if (m_bound || !m_items)
        return;
    m_bound = true;
    for (QPlainTextEdit *edit : std::as_const(m_texts))
        m_binder->bind(edit, m_items, edit->property("column").toString());
}

void ItemEditor::open()
{
    bindTexts();
    show();
    raise();
    // setText does not signal when the text is already "1", so numberChanged is called directly to
    // refresh item 1.
    if (m_number->text() == QLatin1String("1"))
        numberChanged(m_number->text());
    else
        m_number->setText(QStringLiteral("1"));
    m_number->setFocus();
    m_number->selectAll();
}

void ItemEditor::reload()
{
    if (!m_items)
        return;
    bindTexts();
    // Pending edits are dropped without a question because the stored texts were changed
    // elsewhere.
    m_items->cancelUpdate();
    m_shown = -1;
    numberChanged(m_number->text());
}

void ItemEditor::step(int by)
{
    // The typed text's leading number plus the step: "5" with previous gives "4". The new text
    // fires numberChanged, and stepping below 1 gives "0", which has no row.
    m_number->setText(QString::number(TextRules::leadingNumber(m_number->text()) + by));
}

void ItemEditor::setNumberQuietly(const QString &text)
{
    const QSignalBlocker block(m_number);
    m_number->setText(text);
}

void ItemEditor::numberChanged(const QString &text)
{
    if (!m_items)
        return;
    bindTexts();
    // An emptied field is reset to "1". That setText fires its own numberChanged, which shows item
    // 1, so this call stops here.
    if (text.isEmpty()) {
        m_number->setText(QStringLiteral("1"));
        return;
    }
    // The edits of the item shown are settled before another one shows.
    if (!settleEdits()) {
        // The edits stay unsaved, so the field goes back to the text of the item still shown.
        // Signals are blocked so this does not call numberChanged again.
        setNumberQuietly(m_shownText);
        return;
    }
    const int n = itemNumber(text);
    m_shownText = text;
    m_shown = n;
    if (n > 0)
        m_items->setFilter(QStringLiteral("ID"), QString::number(n));
    else
        m_items->setFilter(QStringLiteral("ID"), QString()); // no row
    // Whatever the filter did, no current row makes m_shown 0. Save and the read-only state below
    // rely on that value.
    if (!m_items->hasCurrent())
        m_shown = 0;
    for (QPlainTextEdit *edit : std::as_const(m_texts))
        edit->setReadOnly(m_shown == 0);
}

bool ItemEditor::write()
{
    if (m_items->update())
        return true;
    // On failure the edits stay in the record set and the form, so saving can be tried again. The
    // message names the item and the store's error.
    Prompts::message(window(), QMessageBox::Warning, Title,
        QStringLiteral("متن سوال %1 ذخيره نشد؛ آنچه نوشته ايد در فرم مانده است.\n%2")
            .arg(m_shown)
            .arg(m_items->lastError()));
    return false;
}

void ItemEditor::save()
{
    if (!m_items)
        return;
    // Covers a number with no row and a row lost since it was shown.
    if (m_shown == 0 || !m_items->hasCurrent()) {
        ShowNotice(window(), QStringLiteral("سوالي با اين شماره وجود ندارد"));
        return;
    }
    if (write())
        ShowNotice(window(), QStringLiteral("اطلاعات ذخيره شد"));
}

void ItemEditor::cancel()
{
    // The edits are dropped before hiding, so the check in hideEvent finds nothing to ask about.
    if (m_items)
        m_items->cancelUpdate();
    hide();
}

bool ItemEditor::settleEdits()
{
    if (!m_items || !m_items->isDirty())
        return true;
    const auto answer = Prompts::message(window(), QMessageBox::Question, Title,
        QStringLiteral("متن سوال %1 تغيير کرده و ذخيره نشده است. ذخيره شود؟").arg(m_shown),
        QMessageBox::Yes | QMessageBox::No);
    // Any answer but Yes, including closing the box, drops the edits and lets the caller go on.
    if (answer != QMessageBox::Yes) {
        m_items->cancelUpdate();
        return true;
    }
    return write();
}

// Closed by another command with edits pending: they are neither written
// nor dropped without a question.  Edits that could not be written bring
// the editor back.
void ItemEditor::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // Spontaneous hides come from the window system, such as minimizing. isHidden() is false when
    // only an ancestor was hidden. So only a hide of this editor itself settles edits, and the
    // reshow waits for the event loop instead of happening inside the hide event.
    if (!event->spontaneous() && isHidden() && !settleEdits())
        QTimer::singleShot(0, this, [this] {
            show();
            raise();
        });
}

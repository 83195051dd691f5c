// The operations of CrashWorker that go through the capture and chart
// windows.
#include "CrashLog.h"
#include "CrashWorker.h"
#include "app/Frm1.h"
#include "capture/AnswerWorkbook.h"
#include "capture/ChoiceButton.h"
#include "capture/FrmFile.h"
#include "capture/FrmTest.h"
#include "capture/Frmp.h"
#include "profile/ChartWindows.h"
#include "profile/InterpretationPanel.h"
#include "profile/ProfileWindow.h"
#include "registry/FrmCode.h"
#include "store/Schema.h"
#include "support/GuiTest.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace
{
// Each operation acks its log entry only when the recorder caught the matching one of these texts:
// Saved for the answer sheet, InterpretationSaved for the chart windows, Deleted for the code
// lookup, and Imported as the last message of an import.
const QString Saved = QStringLiteral("تغييرات با موفقيت ذخيره گرديد");
const QString InterpretationSaved = QStringLiteral("ذخيره شد");
const QString Imported = QStringLiteral("اطلاعات با موفقيت ذخيره شد");
const QString Deleted = QStringLiteral("حذف با موفقيت انجام گرفت");
// Text typed at the end of an interpretation; the last entry mixes single and double quotes, so
// the saved comment has to survive quoting on its way into the database.
const QStringList Notes { "يادداشت روانشناس", "آزمودني همکاري خوبي داشت", "نياز به مصاحبه دوباره",
    "line with 'quotes' and \"marks\"" };

// Aborts the whole run with qFatal when no descendant of that type and name exists, so a renamed
// or retyped widget stops the test at once instead of letting an operation quietly do nothing.
template <class T> T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no child %s", qPrintable(name));
    return c;
}

// The column that holds an item's answer; the log entry names it so the expected state can be
// updated without knowing the program's layout.
QString column(int item)
{
    return Schema::itemPlace(item).column;
}

// The answer table that holds the item, Schema::Answer or Schema::Answer2 as DataState reads them
// back.
QString table(int item)
{
    return Schema::itemPlace(item).table;
}

// First and last item of each page of the answer sheet.
const int PageFirst[] = { 1, 41, 101, 161 };
// Indexed by page minus one, both bounds inclusive: page 2 draws an item between 41 and 100.
const int PageLast[] = { 40, 100, 160, Schema::ItemCount };
} // namespace

// Opens a test session for a known code, answers some practice rows and then one to ten items, and
// logs each click as a separate "answer" write. A session that fails to start is deleted with
// nothing logged, since no write was attempted.
void CrashWorker::answerInTestSession()
{
    const QString code = pick(codes());
    // Queued before StartTestSession, so the code is waiting if the session prompts for an input
    // while starting.
    m_prompts.inputs.enqueue(code);
    // A QPointer so that the final delete is harmless if the window has already destroyed itself
    // when closed.
    QPointer<FrmTest> session = new FrmTest(m_main.get());
    QObject::connect(session, &FrmTest::handover, m_main.get(), &QWidget::hide);
    if (!session->StartTestSession()) {
        delete session;
        return;
    }
    child<QPushButton>(session, QStringLiteral("Command1"))->click();
    // A click on a choice is acknowledged when it returns showing the choice
    // marked and no message.
    auto click = [&](ChoiceButton *button, const QString &table, const QString &column, const QString &value) {
        // Clearing first keeps messages from earlier steps out of this click's verdict; the intent
        // is written before the click so an interrupted write still shows in the log.
        m_prompts.clear();
        const int n = m_log.intent(QStringLiteral("answer"),
            { { "code", session->code() }, { "table", table }, { "column", column }, { "value", value } });
        QTest::mouseClick(button, Qt::LeftButton);
        if (button->isChecked() && reported().isEmpty())
            m_log.ack(n);
        else
            m_log.nak(n, reported());
    };
    // Each practice row is answered with a 40% chance: practice "B" with choice 2 clicks "OptB(2)"
    // and is logged as column "B" of Schema::Answer holding practiceText(2).
    for (const char *practice : { "A", "B", "C" }) {
        if (!chance(40))
            continue;
        const int choice = between(0, 2);
        click(child<ChoiceButton>(session, QStringLiteral("Opt%1(%2)").arg(QLatin1String(practice)).arg(choice)),
            Schema::Answer, QLatin1String(practice), Schema::practiceText(choice));
    }
    child<QPushButton>(session, QStringLiteral("Command3"))->click();
    for (int clicks = between(1, 10); clicks > 0; --clicks) {
        // 30% of the time this is the item after the one shown, clamped to ItemCount; otherwise
        // any item from 1 to ItemCount.
        const int item
            = chance(30) ? qBound(1, session->shownItem() + 1, Schema::ItemCount) : between(1, Schema::ItemCount);
        // Only the item right after the shown one can be reached with CmdNext, and then only half
        // the time; on the last item qBound keeps it at ItemCount, so it never equals shown plus
        // one and is typed into Text6. Either way the session must end up showing that item, or
        // the run aborts.
        if (item == session->shownItem() + 1 && chance(50))
            child<QPushButton>(session, QStringLiteral("CmdNext"))->click();
        else
            child<QLineEdit>(session, QStringLiteral("Text6"))->setText(QString::number(item));
        if (session->shownItem() != item)
            qFatal("item %d not shown", item);
        const int choice = between(0, 2);
        // Item buttons are numbered from 1, so choice 0 clicks "Opt1".
        click(child<ChoiceButton>(session, QStringLiteral("Opt%1").arg(choice + 1)), table(item), column(item),
            Schema::answerText(choice));
    }
    session->close();
    delete session;
}

// Loads a subject on the answer sheet, then for one to three rounds changes answers on random
// pages and saves once per round, logging each save as one "sheet" write that holds every column
// touched since the last save.
void CrashWorker::typeOnAnswerSheet()
{
    const QString code = pick(codes());
    Frmp sheet(m_main.get());
    sheet.show();
    auto *codeField = child<QLineEdit>(&sheet, QStringLiteral("Text4"));
    codeField->setText(code);
    codeField->setFocus();
    QTest::keyClick(codeField, Qt::Key_Return);
    // A sheet that is not on page 1 after Return has not taken the code, and the method leaves
    // with nothing logged.
    if (sheet.shownPage() != 1)
        return;

    for (int round = between(1, 3); round > 0; --round) {
        // Later changes to the same column overwrite earlier ones, so the entry holds the last
        // value each column should end up with.
        QHash<QString, QJsonObject> pending; // table -> column -> value
        bool itemChanged = false;
        for (int pages = between(1, 2); pages > 0; --pages) {
            const int page = between(1, 4);
            // Typing a page number shows the page without saving.
            child<QLineEdit>(&sheet, QStringLiteral("Text3"))->setText(QString::number(page));
            for (int actions = between(1, 6); actions > 0; --actions) {
                const int item = between(PageFirst[page - 1], PageLast[page - 1]);
                const int choice = between(0, 2);
                // A value from 1 to 10: 1 on page 1 clicks a practice row, 2 double-clicks, which
                // is logged as an empty value and so as a cleared answer, 3 to 5 type a key, and
                // the rest click.
                const int how = between(1, 10);
                if (page == 1 && how == 1) {
                    const QString practice = QStringList { "A", "B", "C" }.at(between(0, 2));
                    QTest::mouseClick(
                        child<ChoiceButton>(&sheet, QStringLiteral("Opt%1(%2)").arg(practice).arg(choice)),
                        Qt::LeftButton);
                    pending[Schema::Answer].insert(practice, Schema::practiceText(choice));
                    continue;
                }
                auto *button = child<ChoiceButton>(&sheet, QStringLiteral("Opt%1(%2)").arg(choice + 1).arg(item));
                if (how == 2) {
                    QTest::mouseDClick(button, Qt::LeftButton);
                    pending[table(item)].insert(column(item), QString());
                } else if (how <= 5 && item != PageLast[page - 1]) {
                    // Typed: the key chooses and the next item gets the keyboard.
                    QWidget *row = button->parentWidget();
                    row->setFocus();
                    // Three keys stand for each choice, and each of them must choose the same
                    // answer: choice 1 with a draw of 2 picks index 7, "b".
                    const QString key
                        = QStringList { "1", "2", "3", "۱", "۲", "۳", "a", "b", "c" }.at(choice + 3 * between(0, 2));
                    // Key_unknown with text makes the row see only the typed character, just as a
                    // layout that has no key code for it would deliver it.
                    QTest::sendKeyEvent(QTest::Press, row, Qt::Key_unknown, key, Qt::NoModifier);
                    QTest::sendKeyEvent(QTest::Release, row, Qt::Key_unknown, key, Qt::NoModifier);
                    pending[table(item)].insert(column(item), Schema::answerText(choice));
                } else {
                    QTest::mouseClick(button, Qt::LeftButton);
                    pending[table(item)].insert(column(item), Schema::answerText(choice));
                }
                itemChanged = true;
            }
        }
        QJsonObject fields { { "code", code } };
        for (auto it = pending.cbegin(); it != pending.cend(); ++it)
            fields.insert(it.key(), it.value());
        // Saved with the save button, by turning the page, or by leaving
        // and answering "Yes".
        const int shown = sheet.shownPage();
        // Turning the page saves only when something changed, the sheet is not on its last page,
        // and a 30% draw succeeds; otherwise 20% leave through Command2 and the rest use Command1.
        // From page 4 the choice is always leave or Command1.
        const int via = itemChanged && shown < 4 && chance(30) ? 1 : chance(20) ? 2 : 0;
        fields.insert("via", QStringList { "save", "next", "exit" }.at(via));
        m_prompts.clear();
        const int n = m_log.intent(QStringLiteral("sheet"), fields);
        if (via == 1) {
            child<QPushButton>(&sheet, QStringLiteral("Cmdnext"))->click();
        } else if (via == 2) {
            // Leaving asks whether to save, so the "Yes" is queued before the click.
            m_prompts.answers.enqueue(QMessageBox::Yes);
            child<QPushButton>(&sheet, QStringLiteral("Command2"))->click();
        } else {
            child<QPushButton>(&sheet, QStringLiteral("Command1"))->click();
        }
        if (m_prompts.notices.contains(Saved) && reported().isEmpty())
            m_log.ack(n);
        else
            m_log.nak(n, reported());
        // Leaving has closed the sheet, so no further round can run on it.
        if (via == 2)
            return;
    }
    // Leaves after the last round, which has just saved, so this step is not logged.
    child<QPushButton>(&sheet, QStringLiteral("Command2"))->click();
}

void CrashWorker::saveInterpretation()
{
    const QString code = pick(codes());
    // Stands in for the scoring window: the chart windows read the subject's
    // code and the date from it.
    QWidget scoring;
    auto *codeBox = new QLineEdit(code, &scoring);
    codeBox->setObjectName(QStringLiteral("Text3(0)"));
    auto *dateBox = new QLineEdit(QStringLiteral("1403/01/17"), &scoring);
    dateBox->setObjectName(QStringLiteral("Text3(23)"));

    // Chooses between the two chart windows with even odds; only "frm3" gives the extra letter
    // labels and the row on opening.
    const bool line = chance(50);
    const QString kind = line ? QStringLiteral("frm3") : QStringLiteral("Frm2");
    // The line profile gives the subject a saved-interpretation row as it
    // opens.
    const int opening = line ? m_log.intent(QStringLiteral("tafrow"), { { "code", code } }) : 0;
    QPointer<ProfileWindow> w = qobject_cast<ProfileWindow *>(ChartWindows::create(kind, &scoring));
    if (line)
        m_log.ack(opening);
    const QStringList fields { code, "سارا", "احمدي", "زن", "28", "متأهل", "کارشناسي", "1403/01/17", "10:15", "C" };
    for (int i = 0; i < 10; ++i)
        child<QLabel>(w, QStringLiteral("Lbl8(%1)").arg(i))->setText(fields[i]);
    child<QLabel>(w, QStringLiteral("Lbl8(10)"))->setText(QStringLiteral("نمودار با هنجار ايراني"));
    // Sixteen stens from 1 to 10; a window shows each as a QLabel or as a QLineEdit, and if it has
    // neither, child aborts the run.
    for (int k = 0; k < 16; ++k) {
        const QString sten = QString::number(between(1, 10));
        if (auto *label = w->findChild<QLabel *>(QStringLiteral("Text2(%1)").arg(k)))
            label->setText(sten);
        else
            child<QLineEdit>(w, QStringLiteral("Text2(%1)").arg(k))->setText(sten);
    }
    if (line)
        for (const char *name : { "LblA", "LblB", "LblC", "LblD", "LblE" })
            child<QLabel>(w, QLatin1String(name))->setText(QString::number(between(1, 10)));
    w->show();
    child<QPushButton>(w, QStringLiteral("CmdTaf"))->click();
    InterpretationPanel *panel = w->panel();
    // 60% of the time CmdTafneu fills the panel, otherwise it starts from empty text; either way a
    // line is added at the end.
    if (chance(60))
        child<QPushButton>(w, QStringLiteral("CmdTafneu"))->click();
    else
        panel->setText(QString());
    QPlainTextEdit *editor = panel->editor();
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(editor, Qt::Key_Return);
    // The random number makes two saves for one subject almost never carry the same text, so the
    // log can tell which save reached the file.
    GuiTest::typeText(editor, pick(Notes) + QLatin1Char(' ') + QString::number(between(1, 99999)));
    // The text is read back from the panel so the log records what the window holds, whatever it
    // added or changed while the text was typed.
    const QString text = panel->text();

    m_prompts.clear();
    const int n = m_log.intent(QStringLiteral("taf"), { { "code", code }, { "text", text } });
    if (chance(75)) {
        child<QPushButton>(w, QStringLiteral("CmdSave"))->click();
        if (m_prompts.notices.contains(InterpretationSaved) && reported().isEmpty())
            m_log.ack(n);
        else
            m_log.nak(n, reported());
        w->close();
    } else {
        // Leaving with the text unsaved: the window asks, and "Yes" saves it.
        m_prompts.answers.enqueue(QMessageBox::Yes);
        w->close();
        // Closing with unsaved text counts as a save only if exactly one message was recorded, the
        // question, and the window really closed.
        if (m_prompts.messages.size() == 1 && reported().isEmpty() && !w->isVisible())
            m_log.ack(n);
        else
            m_log.nak(n, reported());
    }
    // The QPointer is null here if closing already destroyed the window, and deleting null does
    // nothing.
    delete w;
}

// Imports one of the answer workbooks known to read well for a random code, predicting the stored
// text of every item before the write button is pressed.
void CrashWorker::importWorkbook()
{
    const QString code = pick(codes());
    const QString workbook = pick(m_workbooks);
    // An empty result means there is no workbook to use.
    if (workbook.isEmpty())
        return;
    FrmFile file(m_main.get());
    // Every file dialog of this window returns the chosen workbook, whatever kind of dialog is
    // asked for.
    file.setFileChooser([workbook](QWidget *, FrmFile::FileDialog) { return workbook; });
    file.show();
    m_prompts.inputs.enqueue(code);
    child<QPushButton>(&file, QStringLiteral("Command1"))->click();
    // An empty code means the window took no subject, and nothing is logged.
    if (file.code().isEmpty())
        return;
    child<QPushButton>(&file, QStringLiteral("Command2"))->click();
    const QStringList held = file.heldAnswers();
    QJsonObject answer, answer2;
    // Held answer i sits at index i minus one; items up to FirstHalfLast belong to Answer and the
    // rest to Answer2, each converted as it would be stored, and an item past the held list is
    // logged from an empty answer.
    for (int item = 1; item <= Schema::ItemCount; ++item)
        (item <= Schema::FirstHalfLast ? answer : answer2)
            .insert(QString::number(item), AnswerWorkbook::storedText(held.value(item - 1)));
    m_prompts.clear();
    const int n = m_log.intent(QStringLiteral("import"),
        { { "code", file.code() }, { Schema::Answer, answer }, { Schema::Answer2, answer2 },
            { "workbook", QFileInfo(workbook).fileName() } });
    child<QPushButton>(&file, QStringLiteral("Command3"))->click();
    if (!m_prompts.messages.isEmpty() && m_prompts.messages.last().text == Imported)
        m_log.ack(n);
    else
        m_log.nak(n, reported());
    // Clicked after the verdict, so this step is outside the logged write.
    child<QPushButton>(&file, QStringLiteral("Command4"))->click();
}

void CrashWorker::deleteSubject()
{
    const QString code = pick(codes());
    // Created with no parent and held by a QPointer, so the delete at the end is harmless if
    // closing already freed it.
    QPointer<FrmCode> lookup = new FrmCode;
    lookup->show();
    child<QLineEdit>(lookup, QStringLiteral("Text3"))->setText(code);
    m_prompts.clear();
    // The confirmation question is answered "Yes" by queuing the answer before the delete button
    // is pressed.
    m_prompts.answers.enqueue(QMessageBox::Yes);
    const int n = m_log.intent(QStringLiteral("delete"), { { "code", code } });
    child<QPushButton>(lookup, QStringLiteral("Command2"))->click();
    if (m_prompts.notices.contains(Deleted) && reported().isEmpty())
        m_log.ack(n);
    else
        m_log.nak(n, (m_prompts.notices + QStringList { reported() }).join(QLatin1Char('\n')));
    lookup->close();
    delete lookup;
}

// Writes pictures of the test session and the answer sheet into a folder
// (docs/screenshots when run from the source tree).
#include "capture/FrmTest.h"
#include "capture/Frmp.h"
#include "capture/SheetItemRow.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

// Processing pending events first lets queued layout and repaint work finish, so the grab shows
// the widget as it stands after the previous step; the PNG is written under dir with the given
// name.
static void save(QWidget *w, const QString &dir, const QString &name)
{
    QApplication::processEvents();
    w->grab().save(QDir(dir).filePath(name));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    GuiTest::setUp(app);
    // The output folder is the first argument, or the working directory when none is given; mkpath
    // also creates any missing parent folders.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(dir);
    TestDataFolder folder;
    PromptRecorder prompts;
    // Subject 12 is registered in a throwaway data folder, then given identity fields and a few
    // stored answers, so both windows have content to picture.
    folder.addSubject(QStringLiteral("12"), QStringLiteral("زن"));
    folder.exec(QStringLiteral("DBpalor.mdb"),
        QStringLiteral("UPDATE IDE SET FName='سارا', LName='احمدي نژاد', Sen='34', Taahol='متأهل', "
                       "Tahsil='كارشناسي ارشد', Date='1403/11/27', Time='10:45:12' WHERE Code='12'"));
    folder.exec(QStringLiteral("DBpalor.mdb"),
        QStringLiteral("UPDATE Answer SET \"1\"='3', \"2\"='1', \"3\"='2', \"5\"='3', \"7\"='1', "
                       "\"21\"='2', \"22\"='2', \"A\"='2' WHERE Code='12'"));

    // The queued code answers the code prompt that StartTestSession raises through the prompt
    // recorder.
    prompts.inputs.enqueue(QStringLiteral("12"));
    auto *test = new FrmTest;
    test->StartTestSession();
    save(test, dir, QStringLiteral("test-start.png"));
    test->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    save(test, dir, QStringLiteral("test-instructions.png"));
    test->findChild<QPushButton *>(QStringLiteral("Command3"))->click();
    test->findChild<QLineEdit *>(QStringLiteral("Text6"))->setText(QStringLiteral("5"));
    save(test, dir, QStringLiteral("test-item.png"));
    // The same item is pictured a second time with another typed value.
    test->findChild<QLineEdit *>(QStringLiteral("Text6"))->setText(QStringLiteral("95"));
    save(test, dir, QStringLiteral("test-item95.png"));
    test->close();

    Frmp sheet;
    sheet.show();
    sheet.findChild<QLineEdit *>(QStringLiteral("Text4"))->setText(QStringLiteral("12"));
    sheet.ChooseSheetSubject();
    save(&sheet, dir, QStringLiteral("sheet-page1.png"));
    // After page 1 the sheet is turned three times; pages 2 and 4 are saved, and page 3 is passed
    // over.
    sheet.nextPage();
    save(&sheet, dir, QStringLiteral("sheet-page2.png"));
    sheet.nextPage();
    sheet.nextPage();
    save(&sheet, dir, QStringLiteral("sheet-page4.png"));
    return 0;
}

// Every enabled text of every skinned window, in every one of the 48
// themes, measured on the rendered window: the window is drawn once as it
// is and once with its texts taken away, so that the colour behind each text
// is the one actually drawn there (a panel, a button, a field), and the
// text's colour the strongest one its letters leave.  Each must reach a
// contrast of 4.5:1.
#include "app/ApplyWindowSkin.h"
#include "app/Frm1.h"
#include "app/ItemImportDialog.h"
#include "capture/FrmFile.h"
#include "capture/FrmTest.h"
#include "capture/Frmp.h"
#include "maintenance/FrmUpdate.h"
#include "maintenance/Frmbackup.h"
#include "maintenance/Progress.h"
#include "registry/FrmCode.h"
#include "scoring/FrmkLID.h"
#include "store/Schema.h"
#include "store/SkinTheme.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <array>
#include <cmath>
#include <cstring>

namespace
{

// The contrast every text must reach; contrastAt also stops scanning a place as soon as its best
// ratio reaches this value, so a passing place costs less to measure.
constexpr double Needed = 4.5;

// The model of an item view with its texts taken away.
class NoTexts : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the display text is emptied; every other role (background, font, decoration) still
    // comes from the source model, so each cell is drawn with the same background but without
    // letters.
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QString()) : QIdentityProxyModel::data(index, role);
    }
    // The same for header sections, so a blank header keeps its sections and fill while losing its
    // labels.
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QString()) : QIdentityProxyModel::headerData(section, o, role);
    }
};

// One place where a text is drawn, in window coordinates.
struct Place {
    // Label used in the failure message, e.g. an item view's name followed by "cell 2,1".
    QString what;
    // In window coordinates and logical pixels; contrastAt scales it by the grab's device pixel
    // ratio.
    QRect rect;
    // Guarded, so a widget deleted while texts were taken away or put back is skipped rather than
    // dereferenced.
    QPointer<QWidget> widget;
};

// Whether the place is not covered by another part of the window.
bool shownAt(QWidget *window, const Place &p)
{
    // childAt returns the topmost child under the centre point; the place counts only if that is
    // the widget or one of its descendants, such as a view's viewport, so a place covered at its
    // centre is skipped even if partly visible.
    QWidget *top = window->childAt(p.rect.center());
    return top && (top == p.widget || p.widget->isAncestorOf(top));
}

// Builds the failure label from the object name, class name, the first 20 characters of a label's
// or button's text, and the parent's object name.
QString nameOf(const QWidget *w)
{
    QString text;
    if (auto *l = qobject_cast<const QLabel *>(w))
        text = l->text().left(20);
    else if (auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text().left(20);
    return QStringLiteral("%1 (%2) \"%3\" in %4")
        .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()), text,
            w->parentWidget() ? w->parentWidget()->objectName() : QString());
}

// Hidden, disabled or zero-sized widgets give no place, so only enabled, drawn texts are measured.
bool shown(const QWidget *w, const QWidget *window)
{
    return w->isVisibleTo(window) && w->isEnabled() && !w->size().isEmpty();
}

// Takes every text of the window away; returns where they were and how to
// put them back.
QList<Place> takeTextsAway(QWidget *window, QList<std::function<void()>> *restore)
{
    QList<Place> places;
    // Every place is taken before any text goes: a text taken away may move
    // what a layout holds.
    QList<std::function<void()>> blankers;
    // A null rect means the widget's whole area mapped into window coordinates; group boxes pass
    // only their title strip.
    auto place = [&](QWidget *w, const QRect &r = QRect()) {
        places << Place { nameOf(w), r.isNull() ? QRect(w->mapTo(window, QPoint(0, 0)), w->size()) : r, w };
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Header views are skipped here because their sections are recorded with their item view
        // below.
        if (!shown(w, window) || qobject_cast<QHeaderView *>(w))
            continue;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            const QString text = l->text();
            // A text that is only whitespace draws no letters, so it gets no place and is not
            // blanked.
            if (text.trimmed().isEmpty())
                continue;
            place(l);
            blankers << [l] { l->setText(QString()); };
            *restore << [l, text] { l->setText(text); };
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            const QString text = b->text();
            if (text.trimmed().isEmpty())
                continue;
            place(b);
            blankers << [b] { b->setText(QString()); };
            *restore << [b, text] { b->setText(text); };
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            const QString title = g->title();
            if (title.trimmed().isEmpty())
                continue;
            // Only the top of the box is measured: one line of the box's font plus 6 pixels, where
            // the title is drawn.
            place(g, QRect(g->mapTo(window, QPoint(0, 0)), QSize(g->width(), g->fontMetrics().height() + 6)));
            blankers << [g] { g->setTitle(QStringLiteral(" ")); }; // the frame keeps its title's room
            *restore << [g, title] { g->setTitle(title); };
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // The placeholder is saved too because the blanker clears it; an empty field would
            // otherwise show its hint, and the hint's letters would differ from the captured
            // text's.
            const QString text = e->text(), hint = e->placeholderText();
            if (text.trimmed().isEmpty())
                continue;
            place(e);
            blankers << [e] {
                // Blocking signals keeps the window's handlers from reacting to the temporary
                // empty text and its restoration.
                const QSignalBlocker quiet(e);
                e->setPlaceholderText(QString());
                e->setText(QString());
            };
            *restore << [e, text, hint] {
                const QSignalBlocker quiet(e);
                e->setText(text);
                e->setPlaceholderText(hint);
            };
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            if (c->isEditable() || c->currentText().trimmed().isEmpty())
                continue; // an editable one shows its text in its line edit
            const int index = c->currentIndex();
            place(c);
            blankers << [c] {
                const QSignalBlocker quiet(c);
                // Index -1 selects no item, so the closed combo box draws its frame with no text.
                c->setCurrentIndex(-1);
            };
            *restore << [c, index] {
                const QSignalBlocker quiet(c);
                c->setCurrentIndex(index);
            };
        } else if (auto *t = qobject_cast<QPlainTextEdit *>(w)) {
            const QString text = t->toPlainText();
            if (text.trimmed().isEmpty())
                continue;
            place(t);
            blankers << [t] {
                const QSignalBlocker quiet(t);
                t->setPlainText(QString());
            };
            *restore << [t, text] {
                const QSignalBlocker quiet(t);
                t->setPlainText(text);
            };
        } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
            // Saved as HTML so its formatting comes back on restore; emptiness is judged on the
            // plain text.
            const QString html = t->toHtml();
            if (t->toPlainText().trimmed().isEmpty())
                continue;
            place(t);
            blankers << [t] {
                const QSignalBlocker quiet(t);
                t->clear();
            };
            *restore << [t, html] {
                const QSignalBlocker quiet(t);
                t->setHtml(html);
            };
        } else if (auto *p = qobject_cast<QProgressBar *>(w)) {
            // Only a bar that shows a non-empty text is recorded, so restoring visibility to true
            // returns it to the state it had.
            if (!p->isTextVisible() || p->text().isEmpty())
                continue;
            place(p);
            blankers << [p] { p->setTextVisible(false); };
            *restore << [p] { p->setTextVisible(true); };
        } else if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model()) {
            // Every cell and every header section on its own.
            QAbstractItemModel *model = v->model();
            QWidget *port = v->viewport();
            // Every row and column of the model is visited; cells scrolled out of the viewport
            // give an empty intersection and are skipped.
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c) {
                    const QModelIndex i = model->index(r, c);
                    // visualRect is in viewport coordinates; clipping to the viewport keeps a
                    // partly scrolled cell to its visible part.
                    const QRect cell = v->visualRect(i).intersected(port->rect());
                    if (!cell.isEmpty() && !model->data(i).toString().trimmed().isEmpty())
                        places << Place { QStringLiteral("%1 cell %2,%3").arg(nameOf(v)).arg(r).arg(c),
                            QRect(port->mapTo(window, cell.topLeft()), cell.size()), v };
                }
            for (QHeaderView *h : v->findChildren<QHeaderView *>()) {
                if (!h->isVisibleTo(window))
                    continue;
                // sectionViewportPosition is in the header's own viewport coordinates, which is
                // why the rect is mapped from h->viewport() below.
                for (int s = 0; s < h->count(); ++s) {
                    const QRect section = h->orientation() == Qt::Horizontal
                        ? QRect(h->sectionViewportPosition(s), 0, h->sectionSize(s), h->height())
                        : QRect(0, h->sectionViewportPosition(s), h->width(), h->sectionSize(s));
                    // The section is still recorded when it is scrolled out of the header, but
                    // contrastAt then finds no differing pixels and returns 1.
                    if (!model->headerData(s, h->orientation()).toString().trimmed().isEmpty())
                        places << Place { QStringLiteral("%1 header %2").arg(nameOf(v)).arg(s),
                            QRect(h->viewport()->mapTo(window, section.topLeft()), section.size()), v };
                }
            }
            // Parented to the view so it is freed with the view if restore never runs; restore
            // puts the source model back before deleting it, so the view never holds a deleted
            // model.
            auto *blank = new NoTexts(v);
            blank->setSourceModel(model);
            blankers << [v, blank] { v->setModel(blank); };
            *restore << [v, model, blank] {
                v->setModel(model);
                delete blank;
            };
        }
    }
    // Runs only after every place was recorded, for the reason given above.
    for (const auto &blank : blankers)
        blank();
    return places;
}

// Relative luminance of a pixel (as SkinTheme::contrast computes it), from a
// table: the windows hold many pixels.
double luminance(QRgb c)
{
    // Built once on first use: each of the 256 channel values converted to linear light, with a
    // straight segment at or below 0.03928 and a 2.4 power above it.
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> t {};
        for (int i = 0; i < 256; ++i) {
            const double v = i / 255.0;
            t[i] = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    // White gives 1.0 and black 0.0, so white on black measures (1.0 + 0.05) / (0.0 + 0.05) = 21.
    return 0.2126 * linear[qRed(c)] + 0.7152 * linear[qGreen(c)] + 0.0722 * linear[qBlue(c)];
}

// The contrast of the strongest colour the text left against what is behind
// it there, as soon as it is known to reach Needed; 1 when the text left
// nothing visible.
double contrastAt(const QImage &withText, const QImage &without, const QRect &r, double ratio)
{
    // 1 is the ratio of a colour with itself, returned when no pixel in the rect differs between
    // the two grabs.
    double best = 1;
    // Logical rect to image pixels: at ratio 2, a rect at (10,20) sized 40x12 becomes (20,40)
    // sized 80x24.
    const QRect px = QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio).toRect();
    // Clipped to the image so scan lines and x offsets stay inside it.
    const QRect in = px.intersected(withText.rect());
    for (int y = in.top(); y <= in.bottom() && best < Needed; ++y) {
        const QRgb *a = reinterpret_cast<const QRgb *>(withText.constScanLine(y));
        const QRgb *b = reinterpret_cast<const QRgb *>(without.constScanLine(y));
        // Whole rows with no difference are skipped with one comparison.
        if (std::memcmp(a + in.left(), b + in.left(), sizeof(QRgb) * in.width()) == 0)
            continue; // no letter on this row
        for (int x = in.left(); x <= in.right(); ++x)
            if (a[x] != b[x]) {
                const double la = luminance(a[x]), lb = luminance(b[x]);
                best = qMax(best, (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05));
            }
    }
    return best;
}

// The texts of the window under one theme that fall short.
QStringList unreadable(QWidget *window, const QString &dataFolder, int theme)
{
    // The theme number serves both as the name loaded from the data folder and as the name passed
    // to ApplySkinTheme.
    ApplySkinTheme(window, SkinTheme::load(dataFolder, QString::number(theme)), QString::number(theme));
    // RGB32 makes every pixel one QRgb, so rows of the two grabs can be compared directly.
    const QImage withText = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<std::function<void()>> restore;
    const QList<Place> places = takeTextsAway(window, &restore);
    const QImage without = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Restored before measuring, so the window is whole again for the next theme and the next step
    // of the test; the places keep the rects recorded before blanking.
    for (auto it = restore.crbegin(); it != restore.crend(); ++it)
        (*it)();
    QStringList out;
    for (const Place &p : places) {
        if (!p.widget || !shownAt(window, p))
            continue; // under another window part, not drawn
        const double c = contrastAt(withText, without, p.rect, withText.devicePixelRatio());
        if (c < Needed)
            out << QStringLiteral("theme %1: %2 %3:1").arg(theme).arg(p.what).arg(c, 0, 'f', 2);
    }
    return out;
}

// A failing QVERIFY returns from this helper only; init then goes on, with the failure recorded by
// QtTest.
void addSubject(TestDataFolder &folder, const QString &code)
{
    QVERIFY(folder.addSubject(code, QStringLiteral("زن")));
    // Answers cycle through 1, 2, 3 as n runs 0, 1, 2, 3, ....
    QVERIFY(folder.setAnswers(code, [](int n) { return QString::number(1 + n % 3); }));
    QVERIFY(folder.exec(Schema::MainFile,
        QStringLiteral("UPDATE IDE SET FName = 'سارا', LName = 'احمدي', \"Group\" = 'C' WHERE Code = '%1'").arg(code)));
}

QPushButton *button(QWidget *w, const char *name)
{
    // A missing button is reported by name and null is returned.
    auto *b = w->findChild<QPushButton *>(QString::fromLatin1(name));
    if (!b)
        qWarning("no button %s", name);
    return b;
}

} // namespace

// Each slot brings a window into a state and measures it under every theme; failures accumulate in
// m_failures and are checked once in cleanup, so one test reports every theme and window that
// falls short.
class TestReadableThemes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void mainWindowAndPanels();
    void testSession();
    void answerSheetAndImport();
    void scoringWindow();
    void lookup();
    void backupAndUpdateWindows();
    void themeFileWithUnreadablePairs();

private:
    // Every theme on the window as it stands.
    void measure(QWidget *window, const QString &state);

    // Created in init and deleted in cleanup, around every test slot.
    TestDataFolder *m_folder = nullptr;
    PromptRecorder *m_prompts = nullptr;
    QStringList m_failures;
};

// Each test gets a new data folder holding two subjects, codes 12 and 13.
void TestReadableThemes::init()
{
    m_folder = new TestDataFolder;
    QVERIFY(m_folder->isValid());
    m_prompts = new PromptRecorder;
    m_failures.clear();
    addSubject(*m_folder, QStringLiteral("12"));
    addSubject(*m_folder, QStringLiteral("13"));
}

void TestReadableThemes::cleanup()
{
    delete m_prompts;
    delete m_folder;
    // Checked after both objects are freed; at most the first 40 failures are printed.
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.mid(0, 40).join(QLatin1Char('\n'))));
}

void TestReadableThemes::measure(QWidget *window, const QString &state)
{
    // Themes are numbered from 1 to SkinTheme::Count; the window is left with the last theme
    // applied.
    for (int theme = 1; theme <= SkinTheme::Count; ++theme)
        for (const QString &f : unreadable(window, m_folder->path(), theme))
            m_failures << state + QStringLiteral(", ") + f;
}

void TestReadableThemes::mainWindowAndPanels()
{
    Frm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    measure(&w, "Frm1");
    // Each click changes what the main window shows, so it is measured again after each one.
    for (const char *command : { "Command1", "Command9", "Command68", "Command67", "Cmndedit" }) {
        button(&w, command)->click();
        measure(&w, QStringLiteral("Frm1 after %1").arg(QLatin1String(command)));
    }
}

void TestReadableThemes::testSession()
{
    // The code of a subject added in init is queued before the session starts.
    m_prompts->inputs << QStringLiteral("12");
    // Held in a QPointer so the final delete does nothing if the window has already deleted
    // itself.
    QPointer<FrmTest> t = new FrmTest;
    QVERIFY(t->StartTestSession());
    measure(t, "FrmTest");
    button(t, "Command1")->click();
    measure(t, "FrmTest instructions");
    button(t, "Command3")->click();
    measure(t, "FrmTest items");
    delete t;
}

void TestReadableThemes::answerSheetAndImport()
{
    Frmp sheet;
    sheet.show();
    // A subject's code is typed and confirmed with Return so the sheet shows that subject before
    // it is measured.
    auto *code = sheet.findChild<QLineEdit *>(QStringLiteral("Text4"));
    code->setText(QStringLiteral("12"));
    QTest::keyClick(code, Qt::Key_Return);
    measure(&sheet, "Frmp");
    sheet.hide();

    FrmFile file;
    // The chooser returns an empty path, so no file dialog is used during the test.
    file.setFileChooser([](QWidget *, FrmFile::FileDialog) { return QString(); });
    file.show();
    m_prompts->inputs << QStringLiteral("12");
    button(&file, "Command1")->click();
    measure(&file, "FrmFile");
    file.hide();

    ItemImportDialog items;
    items.show();
    measure(&items, "ItemImportDialog");
}

void TestReadableThemes::scoringWindow()
{
    QPointer<FrmkLID> scoring = new FrmkLID;
    scoring->show();
    m_prompts->inputs << QStringLiteral("12");
    button(scoring, "Command5")->click();
    measure(scoring, "FrmkLID");
    delete scoring;
}

void TestReadableThemes::lookup()
{
    QPointer<FrmCode> lookup = new FrmCode;
    lookup->show();
    QVERIFY(QTest::qWaitForWindowExposed(lookup));
    measure(lookup, "FrmCode");
    delete lookup;
}

void TestReadableThemes::backupAndUpdateWindows()
{
    Frmbackup backup;
    // The extra parentheses make this a variable definition; without them it would declare a
    // function.
    FrmUpdate update((VendorLinks()));
    Progress download { VendorLinks(), ReleaseInfo::VersionFile() };
    for (QWidget *w : std::initializer_list<QWidget *> { &backup, &update, &download }) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The window's object name serves as the state in failure messages.
        measure(w, w->objectName());
        w->hide();
    }
}

// A theme file whose text colours are those of their backgrounds (written by
// hand, or by an older program): the file stays as it is and every text is
// still drawn in black or white.
void TestReadableThemes::themeFileWithUnreadablePairs()
{
    // Every text colour is set to its background's (panel text only slightly lighter), then
    // written over the theme's file in the data folder.
    SkinTheme t = SkinTheme::builtIn(28);
    t.windowText = t.window;
    t.panelText = t.panel.lighter(110);
    t.buttonText = t.button;
    t.baseText = t.base;
    t.titleText = t.title;
    t.highlightText = t.highlight;
    const QString path = m_folder->file(QStringLiteral("skin/28.skn"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray written = t.toText().toUtf8();
    file.write(written);
    file.close();

    Frm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    button(&w, "Command1")->click();
    // unreadable loads theme 28 from the data folder, so this measures the written file; any text
    // below Needed is a failure.
    for (const QString &f : unreadable(&w, m_folder->path(), 28))
        m_failures << QStringLiteral("Frm1, ") + f;
    QPointer<FrmCode> lookup = new FrmCode;
    lookup->show();
    for (const QString &f : unreadable(lookup, m_folder->path(), 28))
        m_failures << QStringLiteral("FrmCode, ") + f;
    delete lookup;
    // The file is read back and must equal the bytes written, so loading and applying the theme
    // must not change it.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), written);
}

PALLORA_GUI_TEST_MAIN(TestReadableThemes)
#include "tst_readablethemes.moc"

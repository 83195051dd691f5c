/*
 * Builds the main window: a right-hand menu of command buttons, a work area where registration,
 * settings and notice panels open over a greeting, and a link area whose buttons open vendor pages
 * through an injectable URL opener. Seven record sets named Adodc1 to Adodc7 are opened first,
 * because panels and commands look them up by those names. Commands that open other windows first
 * settle unsaved panel edits. Two of them hand the program over to another window and close this
 * one with the hidden Text3 flag set to "1", so closeEvent skips its questions and the exit
 * window.
 */
#include "app/Frm1.h"

#include "app/About.h"
#include "app/ApplyWindowSkin.h"
#include "app/ClinicContactBlock.h"
#include "app/ClinicForm.h"
#include "app/FieldBinder.h"
#include "app/ItemEditor.h"
#include "app/Prompts.h"
#include "app/RegistrationPanel.h"
#include "app/SettingsMenu.h"
#include "app/ThemeChooser.h"
#include "capture/FrmFile.h"
#include "capture/FrmTest.h"
#include "capture/Frmp.h"
#include "maintenance/AutoUpdateCheck.h"
#include "maintenance/FrmUpdate.h"
#include "maintenance/Progress.h"
#include "maintenance/ReleaseInfo.h"
#include "maintenance/exitpro.h"
#include "profile/ChartWindows.h"
#include "registry/FrmCode.h"
#include "scoring/FrmkLID.h"
#include "store/ClinicLogo.h"
#include "store/DataFolder.h"
#include "store/Fonts.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "store/TextRules.h"
#include "store/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace
{
const QString NotConfigured = QStringLiteral("نشاني سايت فروشنده در تنظيمات برنامه (فايل vendor.ini) ثبت نشده است");

// A panel frame filled in the skin's panel colour (skinPanel), placed at a fixed spot and left
// hidden until a command shows it.
QFrame *hiddenFrame(const QString &name, const QRect &place, QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    f->setProperty("skinPanel", true);
    f->setFrameShape(QFrame::StyledPanel);
    f->setAutoFillBackground(true);
    f->setGeometry(place);
    f->hide();
    return f;
}

// The picture of the exit button, drawn here: the style's own icon would be
// looked up in the icon themes on disk at every start.
QPixmap closePicture(int side)
{
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), qMax(2, side / 7), Qt::SolidLine, Qt::RoundCap));
    // Example: side 20 gives a pen width of qMax(2, 20 / 7) = 2 and a margin of 5, so the two
    // strokes run corner to corner between (5,5) and (15,15).
    const int m = side / 4;
    p.drawLine(m, m, side - m, side - m);
    p.drawLine(side - m, m, m, side - m);
    return pm;
}

// The product name goes in the left third over a left-to-right gradient and the Persian title in
// the right two thirds; AlignAbsolute keeps left and right literal.
QPixmap bannerPicture(const QSize &size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(0x1f, 0x5f, 0x8b));
    g.setColorAt(1, QColor(0x4e, 0xc9, 0x76));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 22, QFont::Bold));
    const QRect left(16, 0, size.width() / 3, size.height());
    p.drawText(left, Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute, QStringLiteral("Pallora"));
    p.setFont(Fonts::titr(13));
    const QRect right(size.width() / 3, 0, size.width() * 2 / 3 - 16, size.height());
    p.drawText(
        right, Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute, QStringLiteral("آزمون شخصيت شانزده عاملي"));
    return pm;
}
} // namespace

Frm1::Frm1(UrlOpener openUrl, QWidget *parent, const QList<QSslCertificate> &trusted)
    : QWidget(parent)
    , m_openUrl(openUrl ? std::move(openUrl) : UrlOpener([](const QUrl &u) { return QDesktopServices::openUrl(u); }))
    , m_trusted(trusted)
    , m_links(VendorLinks::load(DataFolder::current()))
    , m_binder(new FieldBinder(this))
{
    setObjectName(QStringLiteral("Frm1"));
    setWindowTitle(QStringLiteral("Pallora"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setLayoutDirection(Qt::RightToLeft);
    // Place and size come from twips; the size is then fixed, so the window cannot be resized.
    const QRect place = Twips::rect(2340, 765, 10920, 8040);
    setFixedSize(place.size());
    move(place.topLeft());

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("SkinLabel1"));
    m_title->setGeometry(Twips::rect(0, 0, 10920, 690));
    m_title->setFont(Fonts::titr(16));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText); // the clinic name as typed, never markup

    // Greeting in the work area; the work panels open over it.
    auto *welcome = new QLabel(QStringLiteral("به نرم افزار Pallora خوش آمديد\n"
                                              "براي شروع، از منوي سمت راست يک گزينه را انتخاب کنيد"),
        this);
    welcome->setObjectName(QStringLiteral("LabelWelcome"));
    welcome->setFont(Fonts::titr(14));
    welcome->setAlignment(Qt::AlignCenter);
    welcome->setGeometry(Twips::rect(1200, 1200, 7350, 2100));

    // The order matters: buildMenu creates m_register and m_handover, which buildPanels and the
    // lines below use, and the panels bind to the record sets opened first.
    openRecordSets();
    buildMenu();
    buildPanels();
    buildLinkArea();

    // "2" marks a normal loading; closeEvent treats any flag whose leading number is not 1 as a
    // real close and asks its questions.
    m_handover->setText(QStringLiteral("2"));
    m_version->setText(QStringLiteral("Pallora %1.%2").arg(PALLORA_VERSION_MAJOR).arg(PALLORA_VERSION_MINOR));
    // The skin comes after every control exists, because it marks the SkinLabel ones and sets one
    // style sheet for the whole window.
    ApplyWindowSkin(this);
    loadLogo();
    BuildClinicContactBlock();
    armUpdateCheck();

    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape clicks the exit button, so it passes through the same questions as a click.
    connect(
        esc, &QShortcut::activated, this, [this] { findChild<QPushButton *>(QStringLiteral("Command6"))->click(); });
}

Frm1 *Frm1::showNew()
{
    auto *w = new Frm1;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

RecordSet *Frm1::recordSet(const QString &name) const
{
    return m_sets.value(name);
}

void Frm1::openRecordSets()
{
    // The list index gives each set's name: Adodc1 is the theme file's table used as the settings
    // row, Adodc2 and Adodc5 both read IDE, Adodc3 reads Answer2, Adodc4 and Adodc6 both read
    // Answer, and Adodc7 reads Qu.
    const QList<QPair<QString, QString>> sets { { Schema::ThemeFile, Schema::Theme }, { Schema::MainFile, Schema::IDE },
        { Schema::MainFile, Schema::Answer2 }, { Schema::MainFile, Schema::Answer }, { Schema::MainFile, Schema::IDE },
        { Schema::MainFile, Schema::Answer }, { Schema::MainFile, Schema::Qu } };
    for (int i = 0; i < sets.size(); ++i) {
        auto *rs = new RecordSet(sets[i].first, sets[i].second, this);
        rs->setObjectName(QStringLiteral("Adodc%1").arg(i + 1));
        // Each set is read at once, so the panels bound next show a current row.
        rs->refresh();
        m_sets.insert(rs->objectName(), rs);
    }
}

void Frm1::buildMenu()
{
    m_menu = new QFrame(this);
    m_menu->setObjectName(QStringLiteral("Frame7"));
    m_menu->setGeometry(Twips::rect(8640, 720, 2235, 6780));
    m_menu->setAutoFillBackground(true);
    m_menu->setStyleSheet(QStringLiteral("QFrame#Frame7 { background-color: #4ec976; }"));
    // Mouse tracking lets the event filter see moves over the menu with no button held, to update
    // the help line.
    m_menu->setMouseTracking(true);
    m_menu->installEventFilter(this);

    // The hidden handover flag read by closeEvent: "1" while another window takes over, "2"
    // otherwise.
    m_handover = new QLineEdit(m_menu);
    m_handover->setObjectName(QStringLiteral("Text3"));
    m_handover->hide();

    struct Item {
        const char *name;
        QString caption;
        void (Frm1::*run)();
        QString help;
    };
    // Command1 has no handler: it becomes m_register and is connected to the registration panel in
    // buildPanels. A null help text leaves a button out of m_helpTexts, so hovering it leaves the
    // help line unchanged.
    const QList<Item> items {
        { "Command1", QStringLiteral("ثبت نام آزمودني"), nullptr,
            QStringLiteral(" شما بايد هر آزمودني را ابتدا ثبت نام کرده و سپس روي دکمه اجراي تست کليک کرده و ")
                + QStringLiteral("کد آزمودني") + QStringLiteral(" را وارد کنيد") },
        { "Command2", QStringLiteral("اجراي تست"), &Frm1::runTest,
            QStringLiteral(" جهت جواب دادن به سؤالها روي اين دکمه کليک کنيد و کد آزمودني مورد نظر را وارد کنيد ") },
        { "Command3", QStringLiteral("کليد گذاري"), &Frm1::runScoring,
            QStringLiteral(" جهت کليد گذاري و مشاهده نتيجه تست روي اين دکمه کليک مي کنيد") },
        { "Command4", QStringLiteral("نمايش کد آزمودني"), &Frm1::runCodeLookup,
            QStringLiteral(" درصورتيکه کد آزمودني را فراموش کرده ايد با کليک بر روي  اين قسمت مي توانيد آن را بدست "
                           "بياوريد") },
        { "Command5", QStringLiteral("فايل آزمودني"), &Frm1::runSubjectFile, QStringLiteral(" ماشين حساب") },
        { "Command11", QStringLiteral("پاسخنامه"), &Frm1::runAnswerSheet, QString() },
        { "Command9", QStringLiteral("تنظيمات"), &Frm1::runSettings,
            QStringLiteral("با کليک بر روي اين دکمه شمامي توانيد: نام و آدرس کلينيک و ... را وارد کنيد") },
        { "about1", QStringLiteral("درباره ما"), &Frm1::runAbout, QString() },
        { "Cmdupdate", QStringLiteral("بروزرساني"), &Frm1::runUpdate, QString() },
        { "Command6", QStringLiteral("خروج"), &Frm1::runExit, QString() },
    };
    // Ten buttons of 555 twips (the exit button 675) spread evenly.
    int top = 120;
    for (const Item &it : items) {
        auto *b = new QPushButton(it.caption, m_menu);
        b->setObjectName(QLatin1String(it.name));
        b->setFont(Fonts::nazanin(12, true));
        b->setAutoDefault(false);
        const bool exit = it.run == &Frm1::runExit;
        // Example: the nine ordinary buttons take 555 + 90 twips each, so the exit button starts
        // at 120 + 9 × 645 = 5925 and ends at 6600, inside the 6780-twip menu.
        const int w = exit ? 1575 : 1785, h = exit ? 675 : 555;
        b->setGeometry(Twips::rect((2235 - w) / 2, top, w, h));
        top += h + 90;
        if (exit)
            b->setIcon(closePicture(b->height() / 2));
        if (!it.help.isNull())
            m_helpTexts.insert(b, it.help);
        // Enter events of each button reach eventFilter, which updates the help line.
        b->installEventFilter(this);
        if (it.run)
            connect(b, &QPushButton::clicked, this, it.run);
        else
            m_register = b;
    }
}

void Frm1::buildPanels()
{
    // The registration panel works on four of the record sets, takes the register button and
    // closes through HideWorkPanels.
    m_registration = new RegistrationPanel(
        { m_sets["Adodc2"], m_sets["Adodc5"], m_sets["Adodc3"], m_sets["Adodc6"] }, m_binder, m_register,
        [this] { HideWorkPanels(); }, this);
    m_registration->setGeometry(Twips::rect(1200, 780, 7350, 2895));
    connect(m_register, &QPushButton::clicked, m_registration, &RegistrationPanel::StartRegistration);

    buildSettings();

    // Hidden holders of the loaded logo and of the clinic contact text.
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("Image1"));
    m_logo->hide();

    m_contact = new QPlainTextEdit(this);
    m_contact->setObjectName(QStringLiteral("Txtmosh"));
    m_contact->hide();

    // New-version notice of the update check.
    m_newVersion = hiddenFrame(QStringLiteral("Frame2"), Twips::rect(1200, 780, 7350, 2400), this);
    const QList<QPair<QString, int>> lines { { QStringLiteral("آپديت جديد نرم افزار"), 120 },
        { QStringLiteral("ورژن جديد نرم افزار بر روي سايت قرار گرفته است جهت آپديت  روي دكمه بروزرساني كليك كنيد"),
            720 },
        { QStringLiteral("قبل از بروزرساني حتما بكاپ بگيريد"), 1320 } };
    for (const auto &line : lines) {
        auto *l = new QLabel(line.first, m_newVersion);
        // The line at 120 twips is the heading and takes the title font; the others wrap in the
        // body font.
        l->setFont(line.second == 120 ? Fonts::titr(13) : Fonts::nazanin(12, true));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(Twips::rect(120, line.second, 7110, 560));
    }
    auto *close = new QPushButton(QStringLiteral("بستن"), m_newVersion);
    close->setObjectName(QStringLiteral("Command16"));
    close->setFont(Fonts::nazanin(12, true));
    close->setGeometry(Twips::rect(3000, 1860, 1350, 450));
    connect(close, &QPushButton::clicked, m_newVersion, &QWidget::hide);
}

void Frm1::buildSettings()
{
    m_settingsMenu = new SettingsMenu(this);
    // Adodc1 is the settings row the clinic form edits; Adodc7 is the set the item editor works
    // on.
    m_clinicForm = new ClinicForm(m_sets["Adodc1"], m_binder, this);
    m_themeChooser = new ThemeChooser(this, this);
    m_itemEditor = new ItemEditor(m_sets["Adodc7"], m_binder, this);

    // Theme, clinic and logo commands reopen the settings menu first, which hides the other
    // panels, and then open their part over it; the item editor hides everything, the settings
    // menu included.
    connect(m_settingsMenu, &SettingsMenu::themeChooserRequested, this, [this] {
        runSettings();
        m_themeChooser->open();
    });
    connect(m_settingsMenu, &SettingsMenu::clinicFormRequested, this, [this] {
        runSettings();
        m_clinicForm->open();
    });
    connect(m_settingsMenu, &SettingsMenu::itemEditorRequested, this, [this] {
        HideWorkPanels();
        m_itemEditor->open();
    });
    connect(m_settingsMenu, &SettingsMenu::logoRequested, this, [this] {
        runSettings();
        m_settingsMenu->chooseLogo();
    });
    connect(m_settingsMenu, &SettingsMenu::logoSaved, this, &Frm1::loadLogo);
    connect(m_settingsMenu, &SettingsMenu::leaveRequested, this, &Frm1::HideWorkPanels);
    connect(m_clinicForm, &ClinicForm::saved, this, &Frm1::BuildClinicContactBlock);
    // The title line follows the clinic name as it is typed.
    connect(m_clinicForm, &ClinicForm::clinicNameChanged, m_title, &QLabel::setText);
    // Set once here, because the name shown when the field was bound came before this connection
    // existed.
    m_title->setText(m_clinicForm->clinicName());
}

void Frm1::buildLinkArea()
{
    m_banner = new QToolButton(this);
    m_banner->setObjectName(QStringLiteral("Picture1"));
    const QRect banner = Twips::rect(1200, 3840, 7350, 1320);
    m_banner->setGeometry(banner);
    m_banner->setIconSize(banner.size() - QSize(4, 4));
    m_banner->setIcon(bannerPicture(banner.size() - QSize(4, 4)));
    m_banner->setAutoRaise(true);
    m_banner->setCursor(Qt::PointingHandCursor);
    connect(m_banner, &QToolButton::clicked, this, [this] {
        // Both the site and the shop page open, each only if an address is configured.
        for (const QUrl &u : { m_links.site(), m_links.shop() })
            if (!u.isEmpty())
                m_openUrl(u);
    });

    m_channelLine = new QLabel(this);
    m_channelLine->setObjectName(QStringLiteral("Label13"));
    m_channelLine->setGeometry(Twips::rect(600, 5280, 7950, 450));
    m_channelLine->setFont(Fonts::nazanin(12, true));
    m_channelLine->setAlignment(Qt::AlignCenter);

    m_channel = new QPushButton(QStringLiteral("عضويت در کانال"), this);
    m_channel->setObjectName(QStringLiteral("Cmandkanal"));
    m_channel->setGeometry(Twips::rect(4920, 5820, 2100, 510));
    connect(m_channel, &QPushButton::clicked, this, [this] { m_openUrl(m_links.channelPage()); });
    m_softList = new QPushButton(QStringLiteral("دانلود ليست نرم افزار "), this);
    m_softList->setObjectName(QStringLiteral("Command14"));
    m_softList->setGeometry(Twips::rect(2580, 5820, 2100, 510));
    connect(m_softList, &QPushButton::clicked, this, [this] { m_openUrl(m_links.softwareList()); });
    m_help = new QPushButton(QStringLiteral("Help"), this);
    m_help->setObjectName(QStringLiteral("CmdHelp"));
    m_help->setGeometry(Twips::rect(120, 105, 1050, 480));
    connect(m_help, &QPushButton::clicked, this, [this] { m_openUrl(m_links.helpPage()); });
    for (QPushButton *b : { m_channel, m_softList, m_help }) {
        b->setFont(Fonts::nazanin(12, true));
        b->setAutoDefault(false);
    }

    auto *versionCaption = new QLabel(QStringLiteral("ورژن نرم افزار شما"), this);
    versionCaption->setObjectName(QStringLiteral("Label9"));
    versionCaption->setFont(Fonts::nazanin(12, true));
    versionCaption->setGeometry(Twips::rect(4500, 6510, 2520, 420));
    versionCaption->setAlignment(Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute);
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("SkinLabel9"));
    m_version->setFont(Fonts::nazanin(12, true));
    m_version->setGeometry(Twips::rect(2580, 6510, 1800, 420));
    m_version->setAlignment(Qt::AlignCenter);

    m_helpLine = new QLabel(this);
    m_helpLine->setObjectName(QStringLiteral("SkinLabel2"));
    m_helpLine->setGeometry(Twips::rect(45, 7110, 8535, 840));
    m_helpLine->setFont(Fonts::nazanin(11, true));
    m_helpLine->setWordWrap(true);
    m_helpLine->setAlignment(Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute);
    m_helpLine->hide();

    m_help->raise();
    configureLinks();
}

void Frm1::configureLinks()
{
    const QString handle = m_links.channelHandle();
    m_channelLine->setText(QStringLiteral("جهت اطلاع از بروزرساني نرم افزارها، در کانال تلگرام ما عضو شويد")
        + (handle.isEmpty() ? QString() : QStringLiteral(" \u200E@") + handle));
    // A link with no configured address disables its control and explains why in the tooltip; a
    // configured one gets its own tip, which may be empty.
    const struct {
        QWidget *control;
        bool usable;
        QString tip;
    } links[] = {
        { m_help, !m_links.helpPage().isEmpty(), QStringLiteral("براي مشاهده اين قسمت بايد به اينترنت کانکت شويد") },
        { m_softList, !m_links.softwareList().isEmpty(), QString() },
        { m_channel, !m_links.channelPage().isEmpty(), QString() },
        { m_banner, !m_links.site().isEmpty() || !m_links.shop().isEmpty(),
            QStringLiteral("جهت ورود به سايت کليک کنيد") },
    };
    for (const auto &l : links) {
        l.control->setEnabled(l.usable);
        l.control->setToolTip(l.usable ? l.tip : NotConfigured);
    }
}

void Frm1::loadLogo()
{
    const QImage image = ClinicLogo::read(DataFolder::current());
    // No logo clears the label rather than keeping an earlier picture.
    if (image.isNull())
        m_logo->clear();
    else
        m_logo->setPixmap(QPixmap::fromImage(image));
    // The settings menu gets the same image, a null one included.
    m_settingsMenu->showLogo(image);
}

void Frm1::HideWorkPanels()
{
    // The item editor too: left open, it covered the panel shown next.
    for (QWidget *panel : { static_cast<QWidget *>(m_themeChooser), static_cast<QWidget *>(m_registration),
             static_cast<QWidget *>(m_settingsMenu), static_cast<QWidget *>(m_clinicForm),
             static_cast<QWidget *>(m_itemEditor) })
        panel->hide();
    // The register button is enabled again whenever the panels close.
    m_register->setEnabled(true);
    // Re-read the subjects: a registration begun and not saved is dropped
    // (also in an empty table, so that no half-filled row is left pending).
    m_sets["Adodc2"]->refresh();
}

void Frm1::BuildClinicContactBlock()
{
    m_contactBlock = ClinicContactBlock::build(*m_sets["Adodc1"]);
    m_contact->setPlainText(m_contactBlock);
}

bool Frm1::event(QEvent *e)
{
    // The contact block is rebuilt each time the window becomes active, so it follows the settings
    // row after other windows have worked on it.
    if (e->type() == QEvent::WindowActivate)
        BuildClinicContactBlock();
    return QWidget::event(e);
}

void Frm1::setHelpText(QWidget *control)
{
    // The menu itself, away from any button, empties the help line.
    if (control == m_menu) {
        m_helpLine->setText(QString());
        return;
    }
    const auto it = m_helpTexts.constFind(control);
    // Controls without a help text leave the line as it was.
    if (it == m_helpTexts.constEnd())
        return;
    m_helpLine->setText(*it);
    // Only the register button makes the line visible; other buttons change its text without
    // showing it.
    if (control == m_register)
        m_helpLine->show();
}

bool Frm1::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_menu && e->type() == QEvent::MouseMove) {
        // Moves over a button reach the panel as well: the line follows
        // whatever is under the pointer, not the panel as a whole.
        QWidget *under = m_menu->childAt(static_cast<QMouseEvent *>(e)->position().toPoint());
        // childAt may return a button's inner child; climbing stops at the direct child of the
        // menu.
        while (under && under->parentWidget() != m_menu)
            under = under->parentWidget();
        setHelpText(under ? under : m_menu);
    } else if (e->type() == QEvent::Enter) {
        // Entering a menu button updates the line too, covering entries the move events on the
        // menu do not report.
        if (auto *w = qobject_cast<QWidget *>(watched); w && w->parentWidget() == m_menu)
            setHelpText(w);
    }
    // The event is only watched, never consumed.
    return QWidget::eventFilter(watched, e);
}

// Menu commands: each first checks what it needs and hides the work panels;
// one that opens another window does not while panel edits stay unwritten.

void Frm1::runTest()
{
    // With no subject registered, the command does nothing, without a message.
    if (m_sets["Adodc2"]->recordCount() == 0)
        return;
    if (!leaveWorkPanels())
        return;
    openTestSession();
}

void Frm1::runScoring()
{
    if (m_sets["Adodc2"]->recordCount() == 0)
        return;
    if (!leaveWorkPanels())
        return;
    openScoring();
}

void Frm1::runCodeLookup()
{
    if (m_sets["Adodc3"]->recordCount() == 0)
        return;
    if (!leaveWorkPanels())
        return;
    openCodeLookup();
}

void Frm1::runSubjectFile()
{
    if (!leaveWorkPanels())
        return;
    openSubjectFile();
}

void Frm1::runAnswerSheet()
{
    // The answer sheet and the code lookup need rows in Adodc3, not in the subject set.
    if (m_sets["Adodc3"]->recordCount() == 0)
        return;
    if (!leaveWorkPanels())
        return;
    openAnswerSheet();
}

void Frm1::runSettings()
{
    // Unlike the other commands it does not settle edits first: hiding the clinic form runs its
    // hideEvent, which asks about them.
    HideWorkPanels();
    m_settingsMenu->setGeometry(Twips::rect(3240, 3960, 5385, 3300));
    m_settingsMenu->show();
    m_settingsMenu->raise();
}

void Frm1::runAbout()
{
    HideWorkPanels();
    openAbout();
}

void Frm1::runUpdate()
{
    // The update opens without hiding the panels or settling their edits.
    openUpdate();
}

bool Frm1::settlePanelEdits()
{
    // The clinic form is asked first; && asks the item editor only when the clinic edits were
    // settled.
    return m_clinicForm->settleEdits() && m_itemEditor->settleEdits();
}

bool Frm1::leaveWorkPanels()
{
    if (!settlePanelEdits())
        return false;
    // After settling nothing is pending, so the clinic form's hideEvent finds nothing left to ask.
    HideWorkPanels();
    return true;
}

bool Frm1::mayDropRegistration()
{
    // No typed entries means no question; otherwise only an explicit Yes lets the registration go,
    // with No as the default button.
    return !m_registration->hasTypedEntries()
        || Prompts::message(this, QMessageBox::Question, QStringLiteral("پيام"),
               QStringLiteral("ثبت نام آزمودني ذخيره نشده است. بدون ذخيره خارج مي شويد؟"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void Frm1::runExit()
{
    // A registration typed and not saved is left only when the user says so
    // (Esc presses this button).
    if (!mayDropRegistration())
        return;
    // Before the settings row is re-read; edits that could not be written
    // keep the program open with their form showing.
    if (!settlePanelEdits())
        return;
    // These five sets are read again before the window closes.
    for (const char *name : { "Adodc1", "Adodc2", "Adodc3", "Adodc4", "Adodc6" })
        m_sets[QLatin1String(name)]->refresh();
    HideWorkPanels();
    // close() goes through closeEvent, which opens the exit window for a close that is not a
    // handover.
    close();
}

void Frm1::openTestSession()
{
    // The test session asks for the code itself and, with a known subject,
    // takes the main window's place; when it ends the main window loads again.
    auto *session = new FrmTest(this);
    // The session can outlive this window, because a handover closes it. The QPointer tells, when
    // the session ends, whether this window still exists; if it does not, a new main window is
    // made. The lambda's context is qApp, so it still runs after this window is gone.
    QPointer<Frm1> self(this);
    connect(session, &FrmTest::handover, this, [this, session] { handOverTo(session); });
    connect(session, &FrmTest::finished, qApp, [self] {
        if (self)
            self->returnFromHandover();
        else
            Frm1::showNew();
    });
    // A session that does not start is deleted at once, and this window stays as it was.
    if (!session->StartTestSession())
        delete session;
}

void Frm1::openScoring()
{
    auto *scoring = new FrmkLID(this);
    scoring->setChartWindowFactory(ChartWindows::factory(scoring));
    // Scoring only hides this window: close() is not called, so neither closeEvent nor the exit
    // window runs.
    hideFor(scoring);
}

void Frm1::openCodeLookup()
{
    // The code lookup takes the main window's place; when it closes the
    // main window loads again.
    auto *lookup = new FrmCode;
    QPointer<Frm1> self(this);
    connect(lookup, &FrmCode::finished, qApp, [self] {
        if (self)
            self->returnFromHandover();
        else
            Frm1::showNew();
    });
    handOverTo(lookup);
}

void Frm1::openSubjectFile()
{
    // Modal: exec() returns when the subject file window closes; it gets the same URL opener as
    // the link buttons.
    FrmFile file(this, m_openUrl);
    file.exec();
}

void Frm1::openAnswerSheet()
{
    Frmp sheet(this);
    sheet.exec();
}

void Frm1::openAbout()
{
    About about(this);
    about.exec();
}

void Frm1::openUpdate()
{
    FrmUpdate update(m_links, {}, this, m_trusted);
    // Only an accepted update dialog starts the download, of the file named by the release it
    // found.
    if (update.exec() != QDialog::Accepted)
        return;
    Progress download(m_links, update.release().file, SystemInstaller(), this, m_trusted);
    download.exec();
}

void Frm1::armUpdateCheck()
{
    // Once per loading, ten seconds after it; a newer release shows Frame2.
    auto *check = findChild<AutoUpdateCheck *>();
    if (!check) {
        check = new AutoUpdateCheck(ReleaseInfo::versionFileUrl(m_links), {}, this, m_trusted);
        connect(check, &AutoUpdateCheck::newerRelease, this, [this] {
            m_newVersion->show();
            m_newVersion->raise();
        });
    }
    check->arm();
}

void Frm1::returnFromHandover()
{
    // As if loaded anew: the handover flag is "2" again and every record set
    // sees what the other window wrote.
    m_handover->setText(QStringLiteral("2"));
    // Every record set is re-read, not only those the other window is known to touch.
    for (RecordSet *rs : std::as_const(m_sets))
        rs->refresh();
    armUpdateCheck();
    show();
    activateWindow();
}

void Frm1::handOverTo(QWidget *window)
{
    // The flag is "1" before close(), so closeEvent asks nothing and opens no exit window.
    m_handover->setText(QStringLiteral("1"));
    HideWorkPanels();
    window->show();
    // A window made by showNew is deleted on close (WA_DeleteOnClose), which is why the callbacks
    // above check their QPointer before using it.
    close();
}

void Frm1::hideFor(QWidget *window)
{
    window->show();
    hide();
}

void Frm1::showExitWindow()
{
    // The exit window decides how the program ends; its cancel button brings
    // back a main window loaded afresh.
    if (m_ending)
        return;
    m_ending = true;
    // The exit window has no parent, and its callback makes a new main window, so it still works
    // after this one is gone.
    auto *exit = new exitpro([] { Frm1::showNew(); });
    exit->setAttribute(Qt::WA_DeleteOnClose);
    // Only the top-left corner of a zero-size twip rectangle is used, as a screen position.
    exit->move(Twips::rect(5000, 1500, 0, 0).topLeft());
    exit->show();
    exit->activateWindow();
}

// Runs however the window closes: exit button, title bar, or a handover.
void Frm1::closeEvent(QCloseEvent *e)
{
    // A normal close asks first about a typed registration and then about panel edits, and either
    // refusal keeps the window open; during a handover neither question is asked.
    if (TextRules::leadingNumber(m_handover->text()) != 1 && (!mayDropRegistration() || !settlePanelEdits())) {
        e->ignore();
        return;
    }
    RecordSet *subjects = m_sets["Adodc2"];
    subjects->refresh();
    // The flag is read again: only a close that is not a handover hides the panels and opens the
    // exit window.
    if (TextRules::leadingNumber(m_handover->text()) != 1) {
        HideWorkPanels();
        subjects->refresh();
        showExitWindow();
    } else {
        subjects->refresh();
    }
    e->accept();
}

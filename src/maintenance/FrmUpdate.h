#pragma once

#include "app/VendorLinks.h"
#include "maintenance/UpdateCheck.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// The update window: "بررسي آپديت جديد" reads the vendor's version file over
// https without blocking the window (a site that is not https is refused
// without a request); when a newer release is published the window is
// accepted (release() tells which) and the caller opens the download window.
// Esc and "خروج" close it, stopping a running check.
class FrmUpdate : public QDialog
{
    Q_OBJECT
public:
    using OnlineProbe = std::function<bool(const QUrl &)>;

    // isOnline: default InternetConnect::IsOnline.  trusted: certificate
    // authorities trusted besides the system's.
    explicit FrmUpdate(const VendorLinks &links, OnlineProbe isOnline = {}, QWidget *parent = nullptr,
        const SecureGet::Authorities &trusted = {});

    void check(); // Command1
    bool isChecking() const;
    const UpdateCheck::Result &release() const { return m_release; }

    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void checked(const UpdateCheck::Result &result);
    void idle();

    VendorLinks m_links;
    OnlineProbe m_isOnline;
    UpdateCheck *m_check;
    UpdateCheck::Result m_release;
    QLabel *m_title;
    QPushButton *m_checkButton, *m_exit;
};

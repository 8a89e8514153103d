#pragma once
#include "toolkit/controls/Form.h"

#include <QPoint>
#include <QPointer>

class QPlainTextEdit;

namespace toolkit {
class Image;
class Label;
class PushButton;
} // namespace toolkit

namespace screens {

// The about page: the maker's logo and links, and the usage agreement. It
// stands in for the main window that opened it and shows that window again
// when the child agrees.
class frmGebruik : public toolkit::Form
{
    Q_OBJECT
public:
    // Lays out the page and runs its creation handler; hoofdvenster is the
    // window to show again on the way back.
    explicit frmGebruik(QWidget *hoofdvenster);

    // Opens maximised, over the restored size centred on the screen.
    void showPage();

    void Form_Load();
    // In the computer corner the links stay text: a child can't leave into
    // a browser or a mail program.
    void setLinksFollowed(bool followed);
    void lblMail_Click();
    void lblURL_Click();
    void cmdSluit_Click();

    // The maker's addresses, as set when the game was built.
    static QString emailAdres();
    static QString websiteAdres();
    static const QString Onderwerp;
    static const QString OvereenkomstBestand;

    toolkit::Image *imgZomtek;
    toolkit::Label *lblEmail;
    toolkit::Label *lblMail;
    toolkit::Label *lblWebsite;
    toolkit::Label *lblURL;
    toolkit::Label *lblGebruik;
    QPlainTextEdit *Text2;
    toolkit::PushButton *cmdSluit;
    toolkit::Image *curHand;

protected:
    void closeButtonPressed() override;

private:
    bool m_linksFollowed = true;
    void loadAgreement();

    QPointer<QWidget> m_hoofdvenster;
    QPoint m_handHotSpot{13, 5};
};

} // namespace screens

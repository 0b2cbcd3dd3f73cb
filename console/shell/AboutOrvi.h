#pragma once
#include <QDialog>
#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The about box: the product logo beside the product name and version, and OK.
// The text's size follows the dialog's height.
class AboutOrvi : public QDialog
{
public:
    AboutOrvi();
    ~AboutOrvi() override;

    QLabel *LogoLabel() const { return m_pLogoLabel; }
    QLabel *TextLabel() const { return m_pTextLabel; }
    QPushButton *OkButton() const { return m_pOkButton; }

    static QString VersionText() { return QStringLiteral("Version 18.1.1.3"); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_pLogoLabel = nullptr;
    QLabel *m_pTextLabel = nullptr;
    QPushButton *m_pOkButton = nullptr;
    QHBoxLayout *m_pTopRow = nullptr;
    QVBoxLayout *m_pMainLayout = nullptr;
};

// Body of MainScreen::OnAboutORVI: a new about box in `holder` (one still held is
// left alone), its OK button wired straight to `onOk`, shown without blocking.
void OpenAboutOrvi(AboutOrvi *&holder, const std::function<void()> &onOk);
// Body of MainScreen::OnAboutOrviOK: closes and deletes the held box.
void CloseAboutOrvi(AboutOrvi *&holder);

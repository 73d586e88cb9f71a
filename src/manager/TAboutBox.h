#pragma once

#include <QDialog>

class QPushButton;

namespace tvx {
class ClickLabel;
}

namespace tvx::manager {

// The files manager's about box: its name and version, the maker's notice with a link to its web
// page (also the logo) and the author line with a link to a new mail.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    void CopyrightClick();
    void CommentsClick();

    ClickLabel* Copyright;
    ClickLabel* Comments;
    ClickLabel* Xolt;
    QPushButton* OKButton;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace tvx::manager

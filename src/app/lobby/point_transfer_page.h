#pragma once

#include <QWidget>

class QLineEdit;

namespace kavra {

struct AppContext;
class BoxButton;
class ImageWidget;

// The "POINT TRANSFER" dialog: the receiver's user name, the amount and the transfer PIN,
// all as typed (in capitals). It closes on "Close" or once the server accepts a transfer;
// after a refusal it stays open with what was typed, so the player can correct and resend.
class PointTransferPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kWidth = 0.55;   // of W
    static constexpr double kHeight = 0.75;  // of H

    explicit PointTransferPage(AppContext& ctx, QWidget* parent = nullptr);

    void transfer();
    void closeDialog();

    QLineEdit* userNameField() const { return userName_; }
    QLineEdit* amountField() const { return amount_; }
    QLineEdit* pinField() const { return pin_; }
    BoxButton* closeButton() const { return closeButton_; }
    BoxButton* transferButton() const { return transferButton_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    AppContext& ctx_;
    ImageWidget* background_ = nullptr;
    QLineEdit* userName_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QLineEdit* pin_ = nullptr;
    BoxButton* closeButton_ = nullptr;
    BoxButton* transferButton_ = nullptr;
};

}  // namespace kavra

#pragma once
// The count of the ten notes and coins as the change-fund and closing-count screens enter
// it: a count field of at most three digits per denomination ("DBEdit1" … "DBEdit10"; an
// emptied field shows "0"), its amount beside it ("EditCurrency1" … "EditCurrency10") and
// the total ("EditCurrency11"). Up and Down move between the count fields.

#include <QWidget>
#include <array>

#include "platform/Currency.h"

class QLineEdit;
class TEditCurrency;

class TKinshuCountPanel : public QWidget {
    Q_OBJECT
public:
    explicit TKinshuCountPanel(QWidget* parent = nullptr);

    std::array<int, 10> Counts() const;
    void SetCounts(const std::array<int, 10>& counts);
    Currency Total() const;
    QLineEdit* CountField(int i) const { return FCount[size_t(i)]; }

signals:
    // A count changed; the amounts and the total follow it already.
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CountEdited(int i);

    std::array<QLineEdit*, 10> FCount{};
    std::array<TEditCurrency*, 10> FAmount{};
    TEditCurrency* FTotal;
};

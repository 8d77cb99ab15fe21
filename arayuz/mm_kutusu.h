// A box for a length in millimetres: a number box with one decimal.
#pragma once

#include "arayuz/sayi_kutusu.h"

namespace vesikon {

class MmKutusu : public SayiKutusu {
    Q_OBJECT

public:
    explicit MmKutusu(QWidget* ust = nullptr);
};

}  // namespace vesikon

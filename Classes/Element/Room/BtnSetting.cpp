/*
 * Forwards the count to the badge; without a badge it is ignored.
 */
#include "Element/Room/BtnSetting.h"

#include "Element/Room/IconNoti.h"

BtnSetting* BtnSetting::create() {
    return engine::createAutoreleased<BtnSetting>();
}

void BtnSetting::setNoticeCount(int n) {
    if (getIconNoti())
        getIconNoti()->playAnimation(n);
}

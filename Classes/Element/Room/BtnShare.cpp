/*
 * Drives the share badge as an on/off mark, using the counts 1 and 0.
 */
#include "Element/Room/BtnShare.h"

#include "Element/Room/IconNoti.h"

BtnShare* BtnShare::create() {
    return engine::createAutoreleased<BtnShare>();
}

bool BtnShare::init() {
    if (!initWith(kCsb, "//btn_share"))
        return false;
    if (getIconNoti())
        getIconNoti()->setText("!");
    return true;
}

void BtnShare::setNotice(bool on) {
    if (!getIconNoti())
        return;
    getIconNoti()->playAnimation(on ? 1 : 0);
    // Written after playAnimation, so "!" is the last text set here.
    getIconNoti()->setText("!");
}

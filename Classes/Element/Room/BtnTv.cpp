#include "Element/Room/BtnTv.h"

#include "Element/Common/CsbUtil.h"
#include "Element/Room/IconNoti.h"

#include <engine/Button.h>

BtnTv* BtnTv::create() {
    return engine::createAutoreleased<BtnTv>();
}

bool BtnTv::init() {
    if (!initWith(kCsb, "//btn_tv"))
        return false;
    if (csb)
        setButtonTv(dynamic_cast<engine::ui::Button*>(csb->findNode("//btn_tv")));
    return true;
}

void BtnTv::playTvAnimation(int remaining) {
    if (remaining <= 0)
        playTvOffAnimation();
    else
        playTvOnAnimation(remaining);
}

void BtnTv::playTvOnAnimation(int remaining) {
    if (csb && !CsbUtil::isPlaying(csb))
        CsbUtil::play(csb, kCsb, "tv_on_loop", true);
    if (getIconNoti())
        getIconNoti()->playAnimation(remaining);
    if (buttonTv) {
        buttonTv->setEnabled(true);
        buttonTv->setBright(true);
    }
}

void BtnTv::playTvOffAnimation() {
    if (csb) {
        csb->stopAllActions();
        CsbUtil::play(csb, kCsb, "tv_off", true);
    }
    if (getIconNoti())
        getIconNoti()->playAnimation(0);
    if (buttonTv) {
        buttonTv->setEnabled(false);
        buttonTv->setBright(false);
    }
}

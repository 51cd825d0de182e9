"""Pictures of the share popup and its alert: the tall frame, the stand-in for the
screenshot, the fever balloon and the round service buttons."""

import gen_svg as g

P = g.P
IMAGES = "csb/zuno_UI/res/images/"


def capture_sample():
    """What the popup shows before its first screenshot: a phone screen with a camera."""
    w, h = 360, 640
    body = g.rrect(0, 0, w, h, 24, g.lighter(P["peach"], 0.5))
    body += g.rrect(10, 10, w - 20, h - 20, 18, P["cream"])
    cx, cy = w / 2, h / 2 - 20
    body += g.rrect(cx - 70, cy - 44, 140, 100, 18, P["grey_dark"])
    body += g.rrect(cx - 30, cy - 62, 60, 26, 8, P["grey_dark"])
    body += g.circle(cx, cy + 6, 34, P["white"]) + g.circle(cx, cy + 6, 22, P["grey"])
    body += g.text(cx, cy + 130, "スクリーンショット", 30, P["grey_dark"])
    return g.doc(w, h, body)


def fever_balloon():
    """A gold speech balloon, tail at the bottom left: a share starts a fever."""
    w, h = 420, 170
    shape = ('<path d="M 40 20 H 380 Q 404 20 404 44 V 106 Q 404 130 380 130 H 120 L 70 162 '
             'L 84 130 H 40 Q 16 130 16 106 V 44 Q 16 20 40 20 Z" fill="X"/>')
    body = g.shadow_of(shape)
    body += shape.replace('fill="X"', 'fill="%s" stroke="%s" stroke-width="5"' % (P["gold"], P["gold_dark"]))
    body += g.rrect(44, 30, 330, 16, 8, "#FFFFFF", 'opacity="0.35"')
    body += g.text(210, 72, "シェアすると", 30, P["navy"])
    body += g.text(210, 112, "フィーバー！", 38, P["coral_dark"])
    return g.doc(w, h, body)


def bird_icon(color):
    # 80x80 box: a round little bird
    body = g.ellipse(40, 46, 26, 22, color)
    body += g.circle(54, 30, 14, color)
    body += '<path d="M 66 28 L 78 30 L 66 36 Z" fill="%s"/>' % P["gold"]
    body += '<path d="M 18 44 Q 4 30 14 24 Q 26 36 30 40 Z" fill="%s"/>' % color
    body += g.circle(57, 28, 3.5, P["white"])
    return body


def f_icon(color):
    return g.text(40, 70, "f", 76, color)


def save_icon(color):
    s = 'stroke="%s" stroke-width="8" stroke-linecap="round" stroke-linejoin="round" fill="none"' % color
    return ('<path d="M 40 8 V 46 M 24 32 L 40 48 L 56 32" %s/>' % s
            + '<path d="M 12 50 V 66 Q 12 72 18 72 H 62 Q 68 72 68 66 V 50" %s/>' % s)


def files():
    out = {}
    out[IMAGES + "share_frame.png"] = g.popup_frame(800, 1260)
    out[IMAGES + "share_alert_frame.png"] = g.popup_frame(960, 854)
    out[IMAGES + "share_capture_sample.png"] = capture_sample()
    out[IMAGES + "share_balloon.png"] = fever_balloon()
    out[IMAGES + "btn_share_twitter.png"] = g.round_button(bird_icon("#4AA3DF"), ring="#4AA3DF", size=150)
    out[IMAGES + "btn_share_facebook.png"] = g.round_button(f_icon("#3B64B0"), ring="#3B64B0", size=150)
    out[IMAGES + "btn_share_save.png"] = g.round_button(save_icon(P["mint_dark"]), ring=P["mint_dark"], size=150)
    # the message area of the alert, under the native text field
    body = g.rrect(2, 2, 396, 476, 20, P["white"], 'stroke="%s" stroke-width="4"' % P["peach"])
    out[IMAGES + "share_message_box.png"] = g.doc(400, 480, body)
    return out

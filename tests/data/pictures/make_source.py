# 7x5 source: 8 colours, alpha varying; written as PAM (RGB_ALPHA) and PPM.
W, H = 7, 5
cols = [(255,0,0),(0,255,0),(0,0,255),(255,255,0),(0,255,255),(255,0,255),(255,255,255),(10,20,30)]
def px(x, y):
    r, g, b = cols[(x + 2 * y) % 8]
    a = [255, 128, 0, 64, 200][y]
    return r, g, b, a
with open('src.pam', 'wb') as f:
    f.write(b'P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n' % (W, H))
    for y in range(H):
        for x in range(W):
            f.write(bytes(px(x, y)))
with open('src.ppm', 'wb') as f:
    f.write(b'P6\n%d %d\n255\n' % (W, H))
    for y in range(H):
        for x in range(W):
            f.write(bytes(px(x, y)[:3]))
with open('bw.pbm', 'wb') as f:
    f.write(b'P1\n%d %d\n' % (W, H))
    for y in range(H):
        f.write((' '.join('1' if (x * y + x) % 3 == 0 else '0' for x in range(W)) + '\n').encode())

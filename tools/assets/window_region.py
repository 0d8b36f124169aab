"""The outline of the main window (the union of rectangles the program gives the
platform as the window shape), as a mask, so the artwork can follow it."""
import numpy as np


def region_mask():
    m = np.zeros((567, 798), bool)
    def add(x, y, w, h, mir=False):
        m[max(y,0):y+h, max(x,0):x+w] = True
        if mir:
            x2 = 798 - x - w
            m[max(y,0):y+h, max(x2,0):x2+w] = True
    add(234,0,330,2)
    for i in range(69): add(233-i,3*i+2,2*i+332,3)
    add(42,207,714,2)
    for i in range(30): add(41-i,3*i+209,2*i+716,3)
    add(11,299,776,2)
    for i in range(29): add(29-i,3*i+300,2*i+740,3)
    add(0,387,798,2)
    for i in range(29): add(i+1,3*i+389,796-2*i,3)
    add(8,475,782,2)
    for i in range(28): add(i+9,3*i+477,780-2*i,3)
    add(37,561,724,2)
    for i in range(2): add(227-i,565-2*i,2*i+344,2)
    add(85,6,132,2,True)
    for i in range(51): add(84-i,3*i+8,132,3,True)
    for i in range(6): add(170+i,62+i,30,1,True)
    add(176,68,30,2,True)
    for i in range(37): add(165-i,3*i+70,40,3,True)
    add(128,181,40,2,True)
    for i in range(6): add(127-2*i,183+i,40,1,True)
    for i in range(3): add(116-i,3*i+188,40,3,True)
    for i in range(31): add(43-i,i+131,132,1)
    for i in range(18): add(i+14,2*i+162,121,2)
    add(32,197,121,2)
    for i in range(6): add(593-i,47+i,10,1)
    add(587,53,10,2)
    for i in range(5): add(588+i,3*i+55,10,3)
    for i in range(2): add(706+i,6+i,50,1)
    for i in range(8): add(708+i,3*i+8,50,3)
    for i in range(4): add(714-i,2*i+32,50,2)
    for i in range(11): add(720-3*i,40+i,40,1)
    add(645,197,132,2)
    for i in range(13): add(644-i,194-3*i,132,3)
    return m

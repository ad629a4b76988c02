// The sprites: small figures on a magenta background, which stays transparent.
#include "art.h"

namespace samples {

Image DrawPlaneSprite() {
  Image img(24, 16, kMagenta);
  const Rgb body{230, 60, 40}, wing{170, 30, 25}, glass{120, 200, 255}, dark{40, 40, 40};
  img.FillTriangle(2, 8, 2, 1, 8, 7, body);       // tail fin
  img.FillRect(1, 7, 6, 2, wing);                 // tail plane
  img.FillEllipse(12, 8, 9, 3, body);             // fuselage, nose to the right
  img.FillRect(5, 8, 15, 1, Rgb{255, 240, 230});  // stripe
  img.FillEllipse(15, 6, 3, 2, glass);            // cockpit
  img.FillEllipse(11, 10, 5, 2, wing);            // near wing
  img.FillRect(21, 2, 2, 13, dark);               // propeller
  img.FillRect(20, 7, 2, 3, Rgb{250, 200, 50});   // spinner
  return img;
}

Image DrawUfoSprite() {
  Image img(24, 16, kMagenta);
  img.FillEllipse(11, 6, 5, 5, Rgb{150, 230, 255});  // dome
  img.FillCircle(10, 4, 1, Rgb{255, 255, 255});
  img.FillEllipse(11, 9, 11, 3, Rgb{170, 170, 185});  // saucer
  img.FillRect(1, 9, 22, 1, Rgb{110, 110, 125});
  for (int i = 0; i < 4; ++i) img.FillCircle(4 + i * 5, 11, 1, Rgb{255, 230, 60});
  img.FillTriangle(8, 12, 15, 12, 11, 15, Rgb{120, 255, 140});  // beam
  return img;
}

Image DrawPinSprite() {
  Image img(16, 24, kMagenta);
  const Rgb red{220, 30, 40}, shade{150, 20, 30};
  img.FillEllipse(7, 23, 4, 1, Rgb{40, 60, 30});  // shadow on the ground
  img.FillTriangle(2, 9, 13, 9, 7, 22, shade);
  img.FillTriangle(3, 9, 12, 9, 7, 21, red);
  img.FillCircle(7, 7, 7, shade);
  img.FillCircle(7, 7, 6, red);
  img.FillCircle(7, 7, 2, Rgb{255, 255, 255});
  img.FillCircle(5, 4, 1, Rgb{255, 150, 150});
  return img;
}

Image DrawStarSprite() {
  Image img(20, 20, kMagenta);
  const Rgb gold{255, 210, 40}, edge{200, 120, 10};
  // Five points around the centre, as two overlapping triangles and a core.
  img.FillTriangle(10, 0, 3, 19, 19, 7, edge);
  img.FillTriangle(10, 0, 17, 19, 0, 7, edge);
  img.FillTriangle(10, 2, 5, 17, 17, 8, gold);
  img.FillTriangle(10, 2, 15, 17, 2, 8, gold);
  img.FillCircle(8, 8, 1, Rgb{255, 255, 220});
  return img;
}

Image DrawBallSprite() {
  Image img(20, 20, kMagenta);
  img.FillCircle(10, 10, 9, Rgb{30, 90, 30});
  img.FillCircle(10, 10, 8, Rgb{250, 210, 40});
  img.FillCircle(7, 7, 2, Rgb{255, 250, 200});
  img.FillRect(6, 8, 2, 3, Rgb{40, 40, 40});  // eyes
  img.FillRect(12, 8, 2, 3, Rgb{40, 40, 40});
  img.FillRect(6, 13, 8, 1, Rgb{40, 40, 40});  // smile
  img.Set(5, 12, Rgb{40, 40, 40});
  img.Set(14, 12, Rgb{40, 40, 40});
  return img;
}

}  // namespace samples

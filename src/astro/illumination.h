// The Moon's illumination percentage (linear in its angle from the Sun) and
// the elongation it comes from.
#pragma once

namespace astro {

// Angle between the Moon and the Sun seen from the Earth's centre, radians in
// [-pi, pi]: negative when the Moon is west of the Sun (waning).
void moon_elongation(double moon_longitude, double moon_latitude, double sun_longitude,
                     double& elongation);

// 100 * |elongation| / pi at a day number: 0 at conjunction, 50 at
// quadrature, 100 at opposition.
double moon_illumination_percent(double day_number);

// Nearness from the Moon's horizontal parallax (radians): about 0.03 at
// apogee, 1.0 at perigee.
float moon_nearness_of(float parallax);

}  // namespace astro

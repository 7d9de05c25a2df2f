// Easing curves: progress 0..1 in, eased progress out. Every curve maps 0 to 0 and 1 to exactly
// 1; elastic and back curves leave 0..1 in between (overshoot).
#pragma once

namespace engine::easing {

// t^rate; rate > 1 starts slowly.
float easeIn(float t, float rate);
// t^(1/rate); rate > 1 ends slowly.
float easeOut(float t, float rate);
float easeInOut(float t, float rate);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

// 2^(10 (t - 1)) and its mirror; exact at both ends.
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);

// A spring: `period` is the length of one oscillation as a fraction of the action (0.3 typical).
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

// Bounces that settle on the end (out) or leave the start (in).
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

// Overshoots by about 10 % before settling (overshoot constant 1.70158).
float backIn(float t);
float backOut(float t);
float backInOut(float t);

}  // namespace engine::easing

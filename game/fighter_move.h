// fighter_move.h -- the steps both fighters' controllers share
//
// Used only by the controllers in fighter.cpp; each takes the fighter index.
#pragma once

// Handle of image frame 0..6 of a character (ImgPib or ImgTmb) in a facing:
// right takes entry frame, any other facing the left-facing entry 7 + frame.
int FighterImage(const int* images, int frame, int facing);

// Moves by the pad bits (a held pair cancels on its axis) and shows the
// standing or moving frame.
void MoveFighter(int p, const int* images);

// Sinks by the damage factor (1.0 a frame under fixed gravity).
void SinkFighter(int p);

// Keeps the fighter inside the screen's sides and top; there is no floor.
void BoundFighter(int p);

// Ends the match when the fighter has dropped below the screen or, under
// fixed gravity, its gauge has grown too high: the other fighter wins.
void FallOutTest(int p);

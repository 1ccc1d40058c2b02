#pragma once
// Whether a time slot only shows again what the slot before it showed while
// a placed movie holds a frame: the slots where a movie's rate, met to the
// document's, repeats a picture. The export leaves its frames out there
// first, so a placed movie keeps its pictures beside its sound.
class CTimeSlot;

// True when slot has a movie placement and every placement draws as the
// same placement of previous does (same object, movie or block frame,
// position and drawing mode); false without a previous slot.
bool SlotRepeatsMoviePicture(const CTimeSlot& slot, const CTimeSlot* previous);

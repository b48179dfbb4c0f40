/*
 * Holds the particle effects as two tables, particle types and presets that attach types to a
 * named emitter, and feeds them to a replaceable facility. Initialize creates a set of hidden
 * images and defines the types; after that the Attach methods go through attachPreset, which finds
 * a preset by name, clears the emitter and attaches the preset's types. Types, presets and
 * emitters are linked only by strings. The facility is looked up for each call, so a replacement
 * must be installed before Initialize to receive the type definitions. CleanUp removes the hidden
 * images and leaves types and emitters alone.
 */
#include "game/FXLibrary.hpp"

#include "engine/Engine.hpp"
#include "engine/particles/Particles.hpp"

namespace game {

// The shared instance. The type, preset and image tables are function-local statics built on first
// use, so they do not depend on when this global is constructed. hiddenImages is filled by
// Initialize and emptied by CleanUp.
ParticleEffects FXLibrary;

namespace {

// Short names for the table below. toEngine passes the number on unchanged, so each value has to
// mean the same birth shape to the engine's particle code as it does here.
constexpr int kPoint = kBirthPoint, kLine = kBirthLine, kRing = kBirthRing, kDisc = kBirthDisc;

// Builds the type table, one row per particle type: the name that presets use, then its settings.
// Designated initializers must follow the order in which FxTypeDef declares its members, so a new
// setting goes into its declared place in the row and not simply at the end. A setting left out
// takes the default of FxTypeDef; PosterExplosionFlash, for instance, gives no gravityFactor or
// startSpeed. Changing a default there therefore changes each row that omits it.
std::vector<FxType> makeTypes() {
  // Some rows are twins that nothing keeps in step. SuckInConfettiWhite and SuckInConfettiOrange
  // differ only in name and image, as do ElectricSparks and FireSparks, and the two WindAcross
  // rows; HeavySmokeBright adds only additive to what HeavySmokeDark has besides its image. Tuning
  // one of a pair leaves the other as it was. The type name is also independent of the image name:
  // CatJumpCloud.png serves CatJumpCloud, ElectricPoof and TumbixCloud.
  return {
      // Flashes and sparkle.
      {"PosterExplosionFlash",
       {.image = "flare.png", .width = 64, .height = 64, .lifeMs = 1000, .directionSpread = 360, .angleSpread = 360,
        .spin = 0, .startOpacity = 0.75, .fadeInRate = 1, .fadeOutRate = -1, .fadeOutAfterMs = 0, .startScale = 2,
        .growRate = 1, .shrinkRate = -1, .shrinkAfterMs = 0, .additive = true}},
      {"WinScreenFlash",
       {.image = "flare.png", .width = 64, .height = 64, .lifeMs = 1000, .directionSpread = 360, .angleSpread = 360,
        .spin = 0, .startOpacity = 0.75, .fadeInRate = 1, .fadeOutRate = -1, .fadeOutAfterMs = 0, .startScale = 2,
        .growRate = 14, .shrinkRate = -1, .shrinkAfterMs = 1, .birthRadius = 200, .additive = true}},
      {"ElectricityFlash",
       {.image = "flare.png", .width = 64, .height = 64, .lifeMs = 500, .directionSpread = 360, .angleSpread = 360,
        .spin = 0, .startOpacity = 1, .fadeInRate = 1, .fadeOutRate = -3, .fadeOutAfterMs = 0.25, .startScale = 2,
        .growRate = 1, .shrinkRate = -1, .shrinkAfterMs = 0, .birthShape = kRing, .birthRadius = 5,
        .additive = true}},
      {"PosterEffectSparkle",
       {.image = "flare.png", .width = 10, .height = 10, .lifeMs = 3000, .directionSpread = 360, .angleSpread = 360,
        .spin = 15, .startOpacity = 1, .fadeInRate = 1, .fadeOutRate = -1, .fadeOutAfterMs = 0.35, .startScale = 2,
        .scaleSpread = 2.5, .growRate = 6, .shrinkRate = -0.5, .shrinkAfterMs = 0, .birthShape = kRing,
        .birthRadius = 15, .additive = true}},
      // Clouds.
      {"CatJumpCloud",
       {.image = "CatJumpCloud.png", .width = 64, .height = 64, .lifeMs = 3000, .directionSpread = 180,
        .angleSpread = 280, .spin = 60, .startOpacity = 0.9, .fadeInRate = 1, .fadeOutRate = -0.5,
        .fadeOutAfterMs = 0, .startScale = 0.35, .scaleSpread = 0.2, .growRate = 6, .shrinkRate = -0.05,
        .shrinkAfterMs = 1, .additive = true}},
      {"ElectricPoof",
       {.image = "CatJumpCloud.png", .width = 64, .height = 64, .lifeMs = 2000, .directionSpread = 180,
        .angleSpread = 280, .spin = 60, .startOpacity = 0.5, .fadeInRate = 1, .fadeOutRate = -0.5,
        .fadeOutAfterMs = 0, .startScale = 1, .scaleSpread = 0.2, .additive = true}},
      {"TumbixCloud",
       {.image = "CatJumpCloud.png", .width = 60, .height = 60, .lifeMs = 2000, .directionSpread = 0,
        .angleSpread = 0, .spin = 0, .startOpacity = 1, .fadeInRate = 1, .fadeOutRate = -1.25, .fadeOutAfterMs = 1,
        .startScale = 4, .scaleSpread = 0, .growRate = 1, .birthShape = kLine, .birthRadius = 0, .additive = true}},
      // Poster explosion.
      {"FireballSlow",
       {.image = "fireball_medium.png", .width = 64, .height = 64, .lifeMs = 2000, .startSpeed = 50,
        .speedSpread = 25, .speedDrift = -2, .directionSpread = 360, .angleSpread = 360, .spin = 20,
        .startOpacity = 0, .opacitySpread = 0.25, .fadeInRate = 2, .fadeOutRate = -0.75, .fadeOutAfterMs = 500,
        .startScale = 0.1, .scaleSpread = 0.2, .growRate = 2, .shrinkRate = -0.01, .shrinkAfterMs = 1000,
        .birthShape = kRing, .birthRadius = 5, .additive = true, .tintDriftR = -25, .tintDriftG = -50,
        .tintDriftB = -75}},
      {"FireballBright",
       {.image = "fireball_bright.png", .width = 64, .height = 64, .lifeMs = 2000, .startSpeed = 75,
        .speedSpread = 15, .speedDrift = -2, .directionSpread = 360, .angleSpread = 360, .spin = -20,
        .startOpacity = 1, .opacitySpread = 0.25, .fadeInRate = 2, .fadeOutRate = -3, .fadeOutAfterMs = 300,
        .startScale = 0.1, .scaleSpread = 0.2, .growRate = 3, .shrinkRate = -0.01, .shrinkAfterMs = 500,
        .birthShape = kRing, .birthRadius = 30, .additive = true, .tintDriftR = -25, .tintDriftG = -50,
        .tintDriftB = -75}},
      {"ExplosionSparks",
       {.image = "spark_with_trail.png", .width = 8, .height = 32, .lifeMs = 2000, .startSpeed = 200,
        .speedSpread = 150, .speedDrift = -2, .directionSpread = 360, .angleSpread = 360, .startOpacity = 0.5,
        .opacitySpread = 0.5, .fadeInRate = 0, .fadeOutRate = -1, .fadeOutAfterMs = 0, .startScale = 1.5,
        .scaleSpread = 0.5, .growRate = 1, .shrinkRate = -0.5, .shrinkAfterMs = 0, .alignToPath = true,
        .additive = true}},
      {"ExplosionSmoke",
       {.image = "smoke1_light_dark.png", .width = 64, .height = 64, .lifeMs = 3000, .speedSpread = 50,
        .directionSpread = 360, .angleSpread = 360, .spin = 30, .startOpacity = 0, .fadeInRate = 1.5,
        .fadeOutRate = -0.5, .fadeOutAfterMs = 500, .startScale = 0.5, .scaleSpread = 0.5, .growRate = 1,
        .shrinkRate = 0.01, .shrinkAfterMs = 500, .birthShape = kRing, .birthRadius = 30}},
      // Win-screen confetti.
      {"ConfettiWhite",
       {.image = "ConfettiWhite.png", .width = 23, .height = 31, .lifeMs = 3000, .gravityFactor = 0.1,
        .startSpeed = 85, .speedSpread = 10, .directionSpread = 100, .startAngle = 360, .spin = 360,
        .startOpacity = 1, .fadeInRate = 0, .fadeOutRate = -5, .fadeOutAfterMs = 1200, .startScale = 0.3,
        .scaleSpread = 0.02, .growRate = 0.03, .birthShape = kRing, .birthRadius = 25, .diesOffscreen = true}},
      {"ConfettiOrange",
       {.image = "ConfettiOrange.png", .width = 23, .height = 31, .lifeMs = 3000, .gravityFactor = 0.15,
        .startSpeed = 85, .speedSpread = 10, .directionSpread = 65, .startAngle = 360, .spin = 360,
        .startOpacity = 1, .fadeInRate = 0, .fadeOutRate = -5, .fadeOutAfterMs = 1200, .startScale = 0.32,
        .scaleSpread = 0.02, .growRate = 0.03, .birthShape = kRing, .birthRadius = 25}},
      {"ConfettiBlack",
       {.image = "ConfettiBlack.png", .width = 23, .height = 31, .lifeMs = 3000, .gravityFactor = 0.15,
        .startSpeed = 80, .speedSpread = 15, .directionSpread = 65, .startAngle = 360, .spin = 360,
        .startOpacity = 1, .fadeInRate = 0, .fadeOutRate = -5, .fadeOutAfterMs = 1200, .startScale = 0.25,
        .scaleSpread = 0.02, .growRate = 0.03, .birthShape = kRing, .birthRadius = 25}},
      {"WinScreenSparkYellow",
       {.image = "ElectricSparkYellow.png", .width = 10, .height = 10, .lifeMs = 3000, .gravityFactor = 0,
        .startSpeed = 80, .speedSpread = 15, .directionSpread = 65, .startAngle = 360, .spin = 360,
        .startOpacity = 1, .fadeInRate = 0, .fadeOutRate = -1, .fadeOutAfterMs = 200, .startScale = 0.25,
        .scaleSpread = 0.02, .growRate = 0.03, .birthShape = kDisc, .birthRadius = 60, .wanderMode = 2,
        .wanderAmount = 100, .wanderInterval = 1}},
      // Vent and wind confetti.
      {"SuckInConfettiWhite",
       {.image = "ConfettiWhite.png", .width = 23, .height = 31, .lifeMs = 1500, .startSpeed = 250,
        .speedDrift = 0, .directionSpread = 0, .spin = 720, .startOpacity = 1, .fadeInRate = 1, .fadeOutRate = -6,
        .fadeOutAfterMs = 10, .startScale = 0.25, .scaleSpread = 0.1, .growRate = 0.2, .birthShape = kRing,
        .birthRadius = 50, .aimAtCentre = true}},
      {"SuckInConfettiOrange",
       {.image = "ConfettiOrange.png", .width = 23, .height = 31, .lifeMs = 1500, .startSpeed = 250,
        .speedDrift = 0, .directionSpread = 0, .spin = 720, .startOpacity = 1, .fadeInRate = 1, .fadeOutRate = -6,
        .fadeOutAfterMs = 10, .startScale = 0.25, .scaleSpread = 0.1, .growRate = 0.2, .birthShape = kRing,
        .birthRadius = 50, .aimAtCentre = true}},
      {"BlowOutConfettiWhite",
       {.image = "ConfettiWhite.png", .width = 23, .height = 31, .lifeMs = 3000, .gravityFactor = 0,
        .startSpeed = -100, .speedDrift = -2.5, .directionSpread = 90, .startAngle = 360, .spin = 360,
        .startOpacity = 1, .fadeInRate = 0, .fadeOutRate = -5, .fadeOutAfterMs = 500, .startScale = 0.3,
        .scaleSpread = 0.2, .growRate = 0.03, .birthShape = kRing, .birthRadius = 10}},
      {"BlowOutConfettiBlack",
       {.image = "ConfettiBlack.png", .width = 23, .height = 31, .lifeMs = 3000, .gravityFactor = 0,
        .startSpeed = -50, .speedDrift = -2, .directionSpread = 90, .startAngle = 360, .spin = 360,
        .startOpacity = 1, .fadeInRate = 0, .fadeOutRate = -5, .fadeOutAfterMs = 500, .startScale = 0.3,
        .scaleSpread = 0.1, .growRate = 0.03, .birthShape = kRing, .birthRadius = 10}},
      {"WindUpConfettiWhite",
       {.image = "ConfettiWhite.png", .width = 23, .height = 31, .lifeMs = 3000, .gravityFactor = 0,
        .startSpeed = 300, .speedSpread = 10, .speedDrift = -1, .directionSpread = 35, .startAngle = 360,
        .spin = 360, .startOpacity = 1, .fadeInRate = 1, .fadeOutRate = -3, .fadeOutAfterMs = 2800,
        .startScale = 0.3, .scaleSpread = 0.02, .growRate = 0.03, .birthShape = kLine, .birthRadius = 20,
        .wanderMode = 2, .wanderAmount = 100, .wanderInterval = 1}},
      {"WindAcrossConfettiWhite",
       {.image = "ConfettiWhite.png", .width = 23, .height = 31, .lifeMs = 2000, .gravityFactor = 0,
        .startSpeed = 700, .speedSpread = 10, .speedDrift = -0.5, .directionSpread = 15, .startAngle = 360,
        .spin = 720, .startOpacity = 1, .fadeInRate = 5, .fadeOutRate = -3, .fadeOutAfterMs = 1000,
        .startScale = 0.3, .scaleSpread = 0.1, .growRate = 0, .birthShape = kRing, .birthRadius = 30,
        .usesEmitterAngle = true, .wanderMode = 2, .wanderAmount = 100, .wanderInterval = 1}},
      {"WindAcrossConfettiOrange",
       {.image = "ConfettiOrange.png", .width = 23, .height = 31, .lifeMs = 2000, .gravityFactor = 0,
        .startSpeed = 700, .speedSpread = 10, .speedDrift = -0.5, .directionSpread = 15, .startAngle = 360,
        .spin = 720, .startOpacity = 1, .fadeInRate = 5, .fadeOutRate = -3, .fadeOutAfterMs = 1000,
        .startScale = 0.3, .scaleSpread = 0.1, .growRate = 0, .birthShape = kRing, .birthRadius = 30,
        .usesEmitterAngle = true, .wanderMode = 2, .wanderAmount = 100, .wanderInterval = 1}},
      // Water drops.
      {"WaterDrop1",
       {.image = "WaterDrop1.png", .width = 23, .height = 31, .lifeMs = 3000, .gravityFactor = 1,
        .startSpeed = 100, .speedSpread = 10, .directionSpread = 50, .startAngle = 0, .spin = 720,
        .startOpacity = 1, .fadeInRate = 0, .fadeOutRate = -5, .fadeOutAfterMs = 200, .startScale = 0.08,
        .scaleSpread = 0.02, .growRate = 0.03, .birthShape = kRing, .birthRadius = 4}},
      {"WaterDrop2",
       {.image = "WaterDrop2.png", .width = 26, .height = 48, .lifeMs = 3000, .gravityFactor = 0.8,
        .startSpeed = 100, .speedSpread = 10, .directionSpread = 70, .startAngle = 0, .spin = 720,
        .startOpacity = 1, .fadeInRate = 0, .fadeOutRate = -5, .fadeOutAfterMs = 250, .startScale = 0.07,
        .scaleSpread = 0.02, .growRate = 0.03, .birthShape = kRing, .birthRadius = 4}},
      {"WaterDrop1B",
       {.image = "WaterDrop1.png", .width = 23, .height = 31, .lifeMs = 3000, .gravityFactor = 1,
        .startSpeed = 140, .speedSpread = 10, .directionSpread = 15, .startAngle = 360, .spin = 360,
        .startOpacity = 1, .fadeInRate = 0, .fadeOutRate = -5, .fadeOutAfterMs = 200, .startScale = 0.1,
        .scaleSpread = 0.02, .growRate = 0.03, .birthShape = kRing, .birthRadius = 4, .diesOffscreen = true}},
      {"WaterDrop2B",
       {.image = "WaterDrop2.png", .width = 26, .height = 48, .lifeMs = 3000, .gravityFactor = 0.8,
        .startSpeed = 120, .speedSpread = 10, .directionSpread = 10, .startAngle = 0, .spin = 360,
        .startOpacity = 1, .fadeInRate = 0, .fadeOutRate = -5, .fadeOutAfterMs = 250, .startScale = 0.15,
        .scaleSpread = 0.02, .growRate = 0.03, .birthShape = kRing, .birthRadius = 4, .diesOffscreen = true}},
      // Electric sparks.
      {"ElectricSparkWhite",
       {.image = "ElectricSparkWhite.png", .width = 13, .height = 11, .lifeMs = 3000, .gravityFactor = 0.25,
        .startSpeed = 80, .speedSpread = 10, .directionSpread = 360, .startAngle = 360, .spin = 360,
        .startOpacity = 1, .fadeInRate = 0, .fadeOutRate = -5, .fadeOutAfterMs = 500, .startScale = 0.15,
        .scaleSpread = 0.05, .growRate = 0.04, .birthShape = kDisc, .birthRadius = 5}},
      {"ElectricSparkOrange",
       {.image = "ElectricSparkOrange.png", .width = 13, .height = 11, .lifeMs = 3000, .gravityFactor = 0.22,
        .startSpeed = 80, .speedSpread = 10, .directionSpread = 360, .startAngle = 360, .spin = 360,
        .startOpacity = 1, .fadeInRate = 0, .fadeOutRate = -5, .fadeOutAfterMs = 500, .startScale = 0.15,
        .scaleSpread = 0.05, .growRate = 0.04, .birthShape = kDisc, .birthRadius = 5}},
      {"ElectricSparkYellow",
       {.image = "ElectricSparkYellow.png", .width = 13, .height = 11, .lifeMs = 3000, .gravityFactor = 0.3,
        .startSpeed = 85, .speedSpread = 10, .directionSpread = 360, .startAngle = 360, .spin = 360,
        .startOpacity = 1, .fadeInRate = 0, .fadeOutRate = -5, .fadeOutAfterMs = 500, .startScale = 0.15,
        .scaleSpread = 0.05, .growRate = 0.1, .birthShape = kDisc, .birthRadius = 5}},
      // Streaks pivoted at their bottom centre.
      {"ElectricSparks",
       {.image = "electric_spark.png", .width = 8, .height = 32, .lifeMs = 1500, .gravityFactor = 0.8,
        .startSpeed = 150, .speedSpread = 100, .directionSpread = 360, .startOpacity = 1, .fadeOutRate = -1,
        .fadeOutAfterMs = 250, .startScale = 0.2, .scaleSpread = 0.3, .birthShape = kPoint, .alignToPath = true,
        .scaleDrift = -1, .diesOffscreen = true, .additive = true, .pivotX = 4, .pivotY = 32}},
      {"FireSparks",
       {.image = "red_spark.png", .width = 8, .height = 32, .lifeMs = 1500, .gravityFactor = 0.8,
        .startSpeed = 150, .speedSpread = 100, .directionSpread = 360, .startOpacity = 1, .fadeOutRate = -1,
        .fadeOutAfterMs = 250, .startScale = 0.2, .scaleSpread = 0.3, .birthShape = kPoint, .alignToPath = true,
        .scaleDrift = -1, .diesOffscreen = true, .additive = true, .pivotX = 4, .pivotY = 32}},
      {"Rain",
       {.image = "electric_spark.png", .width = 8, .height = 32, .lifeMs = 1500, .gravityFactor = 0.8,
        .startSpeed = 0, .speedSpread = 100, .directionSpread = 80, .startOpacity = 0, .fadeInRate = 3,
        .fadeOutRate = -0.75, .fadeOutAfterMs = 500, .startScale = 0.3, .scaleSpread = 0.3, .birthShape = kLine,
        .birthRadius = 400, .usesEmitterAngle = true, .alignToPath = true, .diesOffscreen = true, .pivotX = 4,
        .pivotY = 32}},
      // Smoke and fog.
      {"LightSmoke",
       {.image = "smoke_whispery_bright.png", .width = 64, .height = 64, .lifeMs = 3000, .gravityFactor = -0.2,
        .speedSpread = 50, .directionSpread = 360, .angleSpread = 360, .spin = 30, .startOpacity = 0,
        .fadeInRate = 1.5, .fadeOutRate = -0.5, .fadeOutAfterMs = 500, .startScale = 0.5, .scaleSpread = 0.5,
        .growRate = 1, .shrinkRate = 0.01, .shrinkAfterMs = 500, .birthShape = kRing, .birthRadius = 30,
        .diesOffscreen = true}},
      {"HeavySmokeBright",
       {.image = "smoke_heavy_bright.png", .width = 64, .height = 64, .lifeMs = 3000, .gravityFactor = -0.075,
        .speedSpread = 25, .directionSpread = 45, .angleSpread = 360, .spin = 30, .startOpacity = 0,
        .fadeInRate = 1.5, .fadeOutRate = -0.5, .fadeOutAfterMs = 500, .startScale = 0.25, .scaleSpread = 0.5,
        .growRate = 0.5, .birthShape = kRing, .birthRadius = 10, .diesOffscreen = true, .additive = true}},
      {"HeavySmokeDark",
       {.image = "smoke_heavy_dark.png", .width = 64, .height = 64, .lifeMs = 3000, .gravityFactor = -0.075,
        .speedSpread = 25, .directionSpread = 45, .angleSpread = 360, .spin = 30, .startOpacity = 0,
        .fadeInRate = 1.5, .fadeOutRate = -0.5, .fadeOutAfterMs = 500, .startScale = 0.25, .scaleSpread = 0.5,
        .growRate = 0.5, .birthShape = kRing, .birthRadius = 10, .diesOffscreen = true}},
      {"Fog",
       {.image = "smoke_whispery_bright.png", .width = 64, .height = 64, .lifeMs = 7000, .startSpeed = 50,
        .speedSpread = 50, .directionSpread = 15, .angleSpread = 360, .spin = 30, .startOpacity = 0,
        .fadeInRate = 0.5, .fadeOutRate = -0.2, .fadeOutAfterMs = 2000, .startScale = 0.75, .scaleSpread = 0.75,
        .birthShape = kLine, .birthRadius = 30, .usesEmitterAngle = true}},
      // Fire and waterfall.
      {"Fire",
       {.image = "fire.png", .width = 64, .height = 64, .lifeMs = 2000, .gravityFactor = -0.1, .startSpeed = 0,
        .speedSpread = 25, .speedDrift = 1, .angleSpread = 45, .spin = 0, .startOpacity = 0, .fadeInRate = 1,
        .fadeOutRate = -0.75, .fadeOutAfterMs = 500, .startScale = 1, .scaleSpread = 0.5, .growRate = 0,
        .shrinkRate = -0.4, .shrinkAfterMs = 0, .birthShape = kPoint, .birthRadius = 10, .diesOffscreen = true,
        .additive = true, .tintDriftR = -25, .tintDriftG = -50, .tintDriftB = -75}},
      {"WaterfallFountain",
       {.image = "water_fountain.png", .width = 64, .height = 64, .lifeMs = 3000, .gravityFactor = 0.4,
        .startSpeed = 0, .speedSpread = 25, .startAngle = 90, .startOpacity = 0, .fadeInRate = 1.5,
        .fadeOutRate = -0.5, .fadeOutAfterMs = 500, .startScale = 0.1, .scaleSpread = 1, .growRate = 1,
        .birthShape = kLine, .birthRadius = 25, .diesOffscreen = true}},
      {"WaterfallSpray",
       {.image = "water_spray.png", .width = 64, .height = 64, .lifeMs = 3000, .gravityFactor = 0.4,
        .startSpeed = 0, .speedSpread = 25, .startAngle = 90, .startOpacity = 0, .fadeInRate = 1.5,
        .fadeOutRate = -0.5, .fadeOutAfterMs = 500, .startScale = 0.1, .scaleSpread = 1, .growRate = 1.5,
        .birthShape = kLine, .birthRadius = 50, .diesOffscreen = true}},
      // Long-lived.
      {"Ray",
       {.image = "RayStreak.png", .width = 75, .height = 250, .lifeMs = 20000, .startSpeed = 0, .speedDrift = 0,
        .directionSpread = 15, .startOpacity = 0, .fadeInRate = 0.1, .fadeOutRate = -0.15, .fadeOutAfterMs = 5000,
        .startScale = 1.5, .scaleSpread = 2, .growRate = 0.02, .birthShape = kLine, .birthRadius = 1000}},
      {"Rainbow",
       {.image = "Rainbow.png", .width = 60, .height = 30, .lifeMs = 25000, .startSpeed = 0, .speedDrift = 0,
        .directionSpread = 45, .startOpacity = 0.01, .fadeInRate = 0.07, .fadeOutRate = -0.05,
        .fadeOutAfterMs = 10000, .startScale = 8, .scaleSpread = 0, .growRate = 0.02, .birthShape = kLine,
        .birthRadius = 0}},
  };
}

// Builds the preset table: a preset name, then the types it attaches, each with a rate, a duration
// and a delay in milliseconds. The type names must match rows of makeTypes exactly, since nothing
// here checks them and attachPreset passes them on as they are. One type can serve several presets
// with different numbers: ExplosionSparks has rate 100 in AttachPosterExplosion and 35 in
// AttachPosterExplosionGrande, both for 100 ms after a delay of 100 ms.
std::vector<FxPreset> makePresets() {
  // Durations for effects meant to outlast the others. They are ordinary finite numbers and not a
  // flag for endless: 999999 ms is about 16.7 minutes and 9999999 ms about 2.8 hours. The facility
  // gets them like any other duration.
  constexpr double kLong = 999999, kVeryLong = 9999999;
  // The delays stagger the parts of an effect. In AttachPosterExplosion the fireballs and the
  // flash have delay 0, the sparks 100 ms and the smoke 750 ms; in AttachWinScreen the flash has
  // delay 0 and the confetti 1000 ms. Changing one delay shifts that part against the others,
  // because each entry is attached on its own.
  return {
      {"AttachPosterExplosion",
       {{"ExplosionSmoke", 0, 500, 750},
        {"FireballSlow", 0, 400, 0},
        {"FireballBright", 0, 400, 0},
        {"ExplosionSparks", 100, 100, 100},
        {"PosterExplosionFlash", 20, 100, 0}}},
      {"AttachCatJump", {{"CatJumpCloud", 10, 100, 0}}},
      {"AttachWinScreen",
       {{"ConfettiWhite", 10, kLong, 1000},
        {"WinScreenFlash", 1, kLong, 0},
        {"ConfettiOrange", 7, kLong, 1000},
        {"ConfettiBlack", 7, kLong, 1000},
        {"ExplosionSparks", 0, kLong, 100},
        {"WinScreenSparkYellow", 0, kLong, 1000}}},
      {"AttachGutterWater", {{"WaterDrop1", 16, 500, 0}, {"WaterDrop2", 14, 500, 0}}},
      {"AttachSuckIn", {{"SuckInConfettiWhite", 10, 500, 0}, {"SuckInConfettiOrange", 10, 500, 0}}},
      {"AttachBlowOut", {{"BlowOutConfettiWhite", 10, 600, 0}, {"BlowOutConfettiBlack", 6, 600, 0}}},
      {"AttachWindUp", {{"WindUpConfettiWhite", 7, 1000, 0}}},
      {"AttachWindAcross",
       {{"WindAcrossConfettiWhite", 10, 500, 0}, {"WindAcrossConfettiOrange", 10, 500, 0}, {"CatJumpCloud", 0, 1000, 0}}},
      {"AttachElectricity",
       {{"ElectricSparkWhite", 20, 500, 0},
        {"ElectricSparkOrange", 20, 500, 0},
        {"ElectricSparkYellow", 20, 500, 0},
        {"ElectricityFlash", 8, 500, 0},
        {"ElectricPoof", 1, 1000, 0}}},
      {"AttachTumbixCloud", {{"TumbixCloud", 1, 1000, 0}}},
      {"AttachPosterExplosionGrande", {{"ExplosionSparks", 35, 100, 100}, {"PosterExplosionFlash", 3, 100, 0}}},
      {"AttachSunRays", {{"Ray", 1, kVeryLong, 0}}},
      {"AttachPosterEffect", {{"PosterEffectSparkle", 1, kVeryLong, 0}}},
  };
}

// Translates a game-side type into the engine's struct by copying member by member, without
// converting units or checking ranges. The two structs are separate types, so the compiler does
// not notice a forgotten member: a setting added to FxTypeDef has no effect in the engine until it
// is copied here too. Members of the engine struct that are not assigned keep their own defaults.
engine::ParticleTypeDef toEngine(const FxTypeDef& d) {
  engine::ParticleTypeDef e;
  // The table holds bare file names, so the folder is put in front here; flare.png becomes the
  // image folder followed by flare.png. Initialize builds its paths with the same folder. A name
  // in the table that already contained the folder would get it twice.
  e.image = std::string(ParticleEffects::imageFolder()) + d.image;
  e.width = d.width;
  e.height = d.height;
  e.lifeMs = d.lifeMs;
  e.gravityFactor = d.gravityFactor;
  e.startSpeed = d.startSpeed;
  e.speedSpread = d.speedSpread;
  e.speedDrift = d.speedDrift;
  e.directionSpread = d.directionSpread;
  e.usesEmitterAngle = d.usesEmitterAngle;
  e.aimAtCentre = d.aimAtCentre;
  e.alignToPath = d.alignToPath;
  e.startAngle = d.startAngle;
  e.angleSpread = d.angleSpread;
  e.spin = d.spin;
  e.startOpacity = d.startOpacity;
  e.opacitySpread = d.opacitySpread;
  e.fadeInRate = d.fadeInRate;
  e.fadeOutAfterMs = d.fadeOutAfterMs;
  e.fadeOutRate = d.fadeOutRate;
  e.startScale = d.startScale;
  e.scaleSpread = d.scaleSpread;
  e.growRate = d.growRate;
  e.shrinkAfterMs = d.shrinkAfterMs;
  e.shrinkRate = d.shrinkRate;
  e.scaleDrift = d.scaleDrift;
  // Passed through as the plain number chosen with kPoint, kLine, kRing or kDisc. There is no
  // mapping step, so renumbering the shapes on one side alone would silently give particles
  // another birth shape.
  e.birthShape = d.birthShape;
  e.birthRadius = d.birthRadius;
  e.diesOffscreen = d.diesOffscreen;
  e.additive = d.additive;
  e.tintDriftR = d.tintDriftR;
  e.tintDriftG = d.tintDriftG;
  e.tintDriftB = d.tintDriftB;
  e.wanderMode = d.wanderMode;
  e.wanderAmount = d.wanderAmount;
  e.wanderInterval = d.wanderInterval;
  // The pivot is measured in the same units as width and height. ElectricSparks is 8 by 32 with
  // pivot 4, 32: half the width and the full height, which is the bottom centre. Changing the size
  // of such a row means changing its pivot too, as it is not derived from the size.
  e.pivotX = d.pivotX;
  e.pivotY = d.pivotY;
  return e;
}

// The engine's particle facility.
class EngineFacility : public FxFacility {
 public:
  // The converted definition is a temporary that lives until createType returns. The name is
  // passed unchanged, because attach later refers to the type by that same string.
  void defineType(const std::string& name, const FxTypeDef& def) override {
    engine::particles().createType(name, toEngine(def));
  }
  // The particle system is fetched anew on each call and not stored, so this facility has no state
  // of its own and never holds a reference to an engine that has since been replaced.
  void detachAll(const std::string& emitter) override { engine::particles().detachAll(emitter); }
  void attach(const std::string& emitter, const std::string& type, double rate, double durationMs,
              double delayMs) override {
    // Rate, duration and delay keep the order of the interface. All three are doubles, so swapping
    // two of them would still compile and would only show as a wrong effect on screen.
    engine::particles().attach(emitter, type, rate, durationMs, delayMs);
  }
};

// The replacement facility, or null for the engine's own. It is a plain pointer that is neither
// owned nor deleted here.
FxFacility* standIn = nullptr;

// Chooses the receiver of each definition, detach and attach at the moment of the call. Callers
// use the result at once and do not keep it, so a change through setFxFacility takes effect with
// the next call.
FxFacility& facility() {
  // Built on the first call, even when a replacement is in use. As the object has no state, this
  // costs next to nothing and does not touch the engine.
  static EngineFacility engineFacility;
  return standIn ? *standIn : engineFacility;
}

}  // namespace

// Installs a replacement, or returns to the engine's facility when f is null. The caller keeps
// ownership and has to leave the object alive until another one or null is set. Types already
// defined are not sent again: a facility installed after Initialize knows none of them until
// Initialize runs once more.
void setFxFacility(FxFacility* f) { standIn = f; }

// Builds the table on the first call and returns the same vector from then on, so references and
// pointers to its rows stay valid while the program runs. Initialize walks it in table order.
const std::vector<FxType>& ParticleEffects::types() {
  static const std::vector<FxType> all = makeTypes();
  return all;
}

// Built once like types(). attachPreset searches it from the front, so if two presets had the same
// name the later one would never be reached.
const std::vector<FxPreset>& ParticleEffects::presets() {
  static const std::vector<FxPreset> all = makePresets();
  return all;
}

// Lists the files that Initialize turns into hidden images, each with the size to create it at.
// The list is kept by hand and is not derived from the types: fireball_medium.png, for example, is
// used by FireballSlow but does not appear here. Adding a type with a new image therefore does not
// add a hidden image for it.
const std::vector<FxHiddenImage>& ParticleEffects::hiddenImageFiles() {
  // These sizes are independent of the particle sizes. flare.png is created at 128 by 128 here,
  // while PosterExplosionFlash uses it at 64 by 64 and PosterEffectSparkle at 10 by 10. Changing a
  // size in this list does not resize any particle.
  static const std::vector<FxHiddenImage> all = {
      {"CatJumpCloud.png", 64, 64},        {"ConfettiBlack.png", 20, 20},       {"ConfettiOrange.png", 20, 20},
      {"ConfettiWhite.png", 20, 20},       {"ElectricSparkOrange.png", 21, 19}, {"ElectricSparkWhite.png", 21, 19},
      {"ElectricSparkYellow.png", 25, 25}, {"flare.png", 128, 128},             {"spark_with_trail.png", 32, 128},
      {"WaterDrop1.png", 23, 31},          {"WaterDrop2.png", 26, 48},          {"RayStreak.png", 33, 77},
      {"Rainbow.png", 118, 56},
  };
  return all;
}

// Prepares the effects: creates the hidden images, then sends the whole type table to the
// facility. It uses the engine's display whichever facility is installed, so the engine has to be
// running even with a replacement. It must come before the first Attach call, since this is where
// the facility learns the types that presets name.
void ParticleEffects::Initialize() {
  auto& display = engine::display();
  const auto& files = hiddenImageFiles();
  // A later run overwrites the entries of an earlier one (those images went with their scene).
  if (hiddenImages.size() < files.size()) hiddenImages.resize(files.size());
  // Slot i takes the image of file i, so the order of the list decides the order of hiddenImages.
  // The images are created with no parent given, and they are hidden in a second pass below.
  for (size_t i = 0; i < files.size(); ++i)
    hiddenImages[i] = display.newImage(nullptr, std::string(imageFolder()) + files[i].file, files[i].width,
                                       files[i].height);
  for (const auto& img : hiddenImages) {
    if (!img) break;
    img->setVisible(false);
  }
  // Each run sends all the definitions again, so a facility has to accept a name it was given
  // before. The presets are not sent; they stay on this side and are expanded by attachPreset.
  for (const auto& t : types()) facility().defineType(t.name, t.def);
}

// Puts a preset on an emitter and tells whether the preset exists. The name must match exactly,
// including case and the Attach prefix: "CatJump" finds nothing, "AttachCatJump" does. The result
// says nothing about the emitter or the single types, which are left to the facility to judge.
bool ParticleEffects::attachPreset(const std::string& preset, const std::string& emitter) {
  for (const auto& p : presets()) {
    if (preset != p.name) continue;
    // Done only after a match, so an unknown preset leaves the emitter's effects running. It has
    // to come before the loop: afterwards it would remove the types just attached, and without it
    // the new preset would add to the old one. Attaching the same preset twice thus restarts it
    // and does not double it.
    facility().detachAll(emitter);
    // Entries are passed on in table order and none is filtered, those with rate 0 included; what
    // such a rate does is up to the facility. AttachCatJump makes one call here,
    // AttachPosterExplosion five.
    for (const auto& a : p.types) facility().attach(emitter, a.type, a.rate, a.durationMs, a.delayMs);
    return true;
  }
  return false;
}

// This and the methods below are fixed names for attachPreset. They drop its result, so a preset
// renamed in the table but not here would do nothing and report nothing; both strings have to
// change together.
void ParticleEffects::AttachPosterExplosion(const std::string& e) { attachPreset("AttachPosterExplosion", e); }
void ParticleEffects::AttachCatJump(const std::string& e) { attachPreset("AttachCatJump", e); }
// With durations of about 16.7 minutes this effect does not end by itself in a short scene.
// Attaching another preset to the same emitter replaces it, as attachPreset detaches first.
void ParticleEffects::AttachWinScreen(const std::string& e) { attachPreset("AttachWinScreen", e); }
void ParticleEffects::AttachGutterWater(const std::string& e) { attachPreset("AttachGutterWater", e); }
void ParticleEffects::AttachSuckIn(const std::string& e) { attachPreset("AttachSuckIn", e); }
void ParticleEffects::AttachBlowOut(const std::string& e) { attachPreset("AttachBlowOut", e); }
void ParticleEffects::AttachWindUp(const std::string& e) { attachPreset("AttachWindUp", e); }
void ParticleEffects::AttachWindAcross(const std::string& e) { attachPreset("AttachWindAcross", e); }
void ParticleEffects::AttachElectricity(const std::string& e) { attachPreset("AttachElectricity", e); }
void ParticleEffects::AttachTumbixCloud(const std::string& e) { attachPreset("AttachTumbixCloud", e); }
// A lighter mix than AttachPosterExplosion in spite of its name: only sparks and flash, with rates
// 35 and 3 against 100 and 20, and neither smoke nor fireballs.
void ParticleEffects::AttachPosterExplosionGrande(const std::string& e) {
  attachPreset("AttachPosterExplosionGrande", e);
}
// Like AttachPosterEffect, a single type at rate 1 with the longest duration, about 2.8 hours.
// Both need an emitter of their own, because a second preset on the same emitter would detach the
// first.
void ParticleEffects::AttachSunRays(const std::string& e) { attachPreset("AttachSunRays", e); }
void ParticleEffects::AttachPosterEffect(const std::string& e) { attachPreset("AttachPosterEffect", e); }

// Undoes the image half of Initialize. The type definitions stay with the facility and attached
// effects are not detached, so emitters have to be dealt with separately. Calling it twice does no
// harm, as the second call finds an empty list.
void ParticleEffects::CleanUp() {
  // An image may be null, or may already have been removed along with its scene; both are skipped,
  // so removeSelf runs only on images still in place.
  for (const auto& img : hiddenImages)
    if (img && !img->isRemoved()) img->removeSelf();
  // Drops the references as well, so the next Initialize starts from an empty list and resizes it
  // to the full number of files.
  hiddenImages.clear();
}

}  // namespace game

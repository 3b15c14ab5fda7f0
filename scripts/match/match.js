#!/usr/bin/env node
// Plays Plovix against itself over the xboard protocol, and fails if an engine starts up in a way
// that a strict interface refuses, makes an illegal move or a false claim, loses on time, complains,
// hangs or crashes.
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

import { Chess } from 'chess.js';

import { Engine, Fault, Inbox } from './engine.js';
import { Game } from './game.js';
import { optionReader } from './options.js';

const USAGE = `usage: node match.js [options]      (after "npm ci" in this directory)
  --program PATH      the engine (build/release/plovix)
  --games N           games to play (10)
  --concurrency N     games at a time; each pair of engines is kept from game to game (1)
  --control M/S+I     S seconds for M moves, or without M/ for the game, and I more a move (5+0.1)
  --ponder MODE       on, off or alternate (alternate)
  --threads N,N...    thread counts, taken in turn (1)
  --command TEXT      a start-up command for the engines, such as bookpath=/books; may be repeated
                      (tables take two: tbpath=/tables, then egtb)
  --directory PATH    where the engines run (a temporary one, kept only after a fault)
  --random-plies N    random moves at the start of every game (4)
  --positions FILE    FEN positions to start from, one a line, taken in turn
  --seed N            for the random moves (1)
  --patience SECONDS  the silence, beyond its clock, after which an engine hangs (10)
  --forgive-time      play on when a flag falls, as it may on a busy machine`;

const { refuse, toCount } = optionReader(USAGE);

// In milliseconds, like all times here.
function toControl(text) {
  const [, moves = 0, seconds, increment = 0] =
    /^(?:(\d+)\/)?(\d+)(?:\+(\d*\.?\d+))?$/.exec(text) ?? refuse(`"${text}" is no time control`);
  return { moves: Number(moves), time: seconds * 1000, increment: Math.round(increment * 1000) };
}

// Not over, and not with the king of the side that has just moved left in check.
function isPlayable(board) {
  const fields = board.fen().split(' ');
  fields[1] = board.turn() === 'w' ? 'b' : 'w';
  fields[3] = '-';
  return !board.isGameOver() && !new Chess(fields.join(' ')).isCheck();
}

function readPositions(path) {
  const lines = readFileSync(path, 'utf8').split('\n').map((line) => line.trim());
  const boards = lines.filter((line) => line && !line.startsWith('#')).map((fen) => new Chess(fen));
  if (boards.length === 0 || !boards.every(isPlayable)) {
    refuse(`${path} must hold positions from which a game can be played`);
  }
  return boards.map((board) => board.fen());
}

function readOptions() {
  const text = (value) => ({ type: 'string', default: value });
  const { values } = parseArgs({
    options: {
      program: text(fileURLToPath(new URL('../../build/release/plovix', import.meta.url))),
      games: text('10'),
      concurrency: text('1'),
      control: text('5+0.1'),
      ponder: text('alternate'),
      threads: text('1'),
      command: { type: 'string', multiple: true, default: [] },
      directory: { type: 'string' },
      'random-plies': text('4'),
      positions: { type: 'string' },
      seed: text('1'),
      patience: text('10'),
      'forgive-time': { type: 'boolean' },
    },
  });
  const ponderModes = { on: [true], off: [false], alternate: [false, true] };
  return {
    program: resolve(values.program),
    games: toCount(values.games, 1),
    concurrency: toCount(values.concurrency, 1),
    control: toControl(values.control),
    ponderModes: ponderModes[values.ponder] ?? refuse(`"${values.ponder}" is no pondering mode`),
    threadCounts: values.threads.split(',').map((count) => toCount(count, 0)),
    commands: values.command,
    directory: values.directory,
    randomPlies: toCount(values['random-plies'], 0),
    positions: values.positions ? readPositions(values.positions) : [undefined],
    seed: toCount(values.seed, 0),
    patience: toCount(values.patience, 1) * 1000,
    forgiveTime: values['forgive-time'],
  };
}

// The same for the same seed. Stops short of a move that would end the game.
function randomOpening(fen, plies, seed) {
  const board = new Chess(fen);
  for (let state = Math.imul(seed, 0x9e3779b1); board.history().length < plies; ) {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    const moves = board.moves();
    board.move(moves[Math.floor((state / 2 ** 32) * moves.length)]);
    if (board.isGameOver()) return board.history().slice(0, -1);
  }
  return board.history();
}

// Every thread count meets every pondering mode.
function settingsOf(index, options) {
  const { ponderModes, threadCounts, positions, randomPlies, seed } = options;
  const fen = positions[index % positions.length];
  return {
    ...options,
    ponder: ponderModes[index % ponderModes.length],
    threads: threadCounts[Math.floor(index / ponderModes.length) % threadCounts.length],
    fen,
    opening: randomOpening(fen, randomPlies, seed * 100003 + index),
  };
}

class Match {
  #options;
  #started = 0;
  #engines = 0;
  #tally = new Map();
  #lowestClock = Infinity;
  faults = 0;

  constructor(options) {
    this.#options = options;
  }

  async run() {
    const playOn = async () => {
      while (this.#started < this.#options.games) await this.#playWithNewEngines();
    };
    await Promise.all(Array.from({ length: this.#options.concurrency }, playOn));
    for (const [outcome, count] of [...this.#tally].sort()) console.log(`${count}\t${outcome}`);
    console.log(`lowest clock: ${Math.floor(this.#lowestClock)} ms; faults: ${this.faults}`);
  }

  // Until the games run out, or a fault leaves the engines in doubt.
  async #playWithNewEngines() {
    const inbox = new Inbox();
    const pair = [0, 1].map(() => new Engine(`engine ${++this.#engines}`, inbox, this.#options));
    try {
      const samples = [];
      while (this.#started < this.#options.games) {
        await this.#playGame(this.#started++, pair, inbox);
        samples.push(pair.map((engine) => engine.resources()));
      }
      pair.forEach((engine, i) => reportGrowth(engine, samples.map((sample) => sample[i])));
      for (const engine of pair) await engine.quit();
    } catch (error) {
      pair.forEach((engine) => engine.kill());
      if (!(error instanceof Fault)) throw error;
      console.log(`FAULT ${error.message}`);
      this.#count(`FAULT ${error.kind}`);
      ++this.faults;
    }
  }

  async #playGame(index, pair, inbox) {
    const settings = settingsOf(index, this.#options);
    const [w, b] = Math.floor(index / 2) % 2 === 0 ? pair : [...pair].reverse();
    const game = new Game({ w, b }, inbox, settings);
    const { ponder, threads } = settings;
    const title = `game ${index + 1} (ponder ${ponder ? 'on' : 'off'}, mt ${threads})`;
    try {
      const result = await game.play();
      console.log(`${title}: ${result} after ${game.board.history().length} plies`);
      this.#count(result);
    } catch (error) {
      console.log(`${title}, ${w.name} against ${b.name}:\n${game.board.pgn()}`);
      throw error;
    } finally {
      this.#lowestClock = Math.min(this.#lowestClock, game.lowestClock);
    }
  }

  #count(outcome) {
    this.#tally.set(outcome, (this.#tally.get(outcome) ?? 0) + 1);
  }
}

// Tables and threads come into use over the first games; a leak still shows in the second half.
function reportGrowth(engine, samples) {
  if (samples.includes(null)) return;
  const games = [...new Set([1, Math.ceil(samples.length / 2), samples.length])];
  const series = (field) => games.map((game) => samples[game - 1][field]).join(' -> ');
  console.log(
    `${engine.name} after its games ${games.join(', ')}: ` +
      `memory ${series('kilobytes')} KB, open files ${series('files')}`,
  );
}

let options;
try {
  options = readOptions();
} catch (error) {
  refuse(error.message);
}
const directory = options.directory ?? mkdtempSync(join(tmpdir(), 'plovix-match-'));
// An engine cannot be started in a directory that is not there.
mkdirSync(directory, { recursive: true });
const match = new Match({ ...options, directory });
await match.run();
if (match.faults > 0) {
  console.log(`the engines' logs are in ${directory}`);
  process.exitCode = 1;
} else if (!options.directory) {
  rmSync(directory, { recursive: true });
}

'use strict';

// Points are kept to two decimals. Every movement of points is computed in
// whole hundredths ("cents") so that sums stay exact: adding 0.1 and 0.2 as
// binary fractions would slowly corrupt wallets and break the rule that the
// points in circulation never change except through game results.

const MAX_CENTS = 100_000_000_000_000; // 1e12 points: far below 2^53 hundredths

/** Hundredths of a point for a number of points (rounded to the nearest hundredth). */
function toCents(points) {
  return Math.round(points * 100);
}

/** Points (a JSON number, at most two decimals) for a count of hundredths. */
function fromCents(cents) {
  return cents / 100;
}

/** Points as text with two decimals, the way amounts travel in transfer records. */
function formatCents(cents) {
  const sign = cents < 0 ? '-' : '';
  const abs = Math.abs(cents);
  return `${sign}${Math.floor(abs / 100)}.${String(abs % 100).padStart(2, '0')}`;
}

/**
 * Reads an amount typed by a player: decimal text (or a JSON number) of a
 * positive number of points with at most two decimals.
 * Returns { cents } or { error } with a message for the player.
 */
function parseAmount(value) {
  let text;
  if (typeof value === 'number') text = Number.isFinite(value) ? String(value) : 'x';
  else if (typeof value === 'string') text = value.trim();
  else if (value === undefined || value === null) text = '';
  else return { error: 'Amount must be a number' };
  if (text === '') return { error: 'Amount is required' };
  const m = /^([+-]?)([0-9]+)(?:\.([0-9]*))?$|^([+-]?)\.([0-9]+)$/.exec(text);
  if (!m) return { error: 'Amount must be a number' };
  const negative = (m[1] || m[4]) === '-';
  const whole = m[2] ?? '0';
  const frac = m[3] ?? m[5] ?? '';
  if (frac.replace(/0+$/, '').length > 2) return { error: 'Amount may have at most two decimals' };
  const digits = whole.replace(/^0+(?=[0-9])/, '');
  if (digits.length > 12) return { error: 'Amount is too large' };
  const cents = Number(digits) * 100 + Number((frac + '00').slice(0, 2));
  if (negative || cents === 0) return { error: 'Amount must be greater than 0' };
  if (cents > MAX_CENTS) return { error: 'Amount is too large' };
  return { cents };
}

module.exports = { toCents, fromCents, formatCents, parseAmount, MAX_CENTS };

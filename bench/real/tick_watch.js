// Prints every timer tick the demo server sends, one line each: "<ms since epoch> <event>
// <timerBetTime> <timerStatus>". The CPU runner reads it to know each table's phase.
// Usage: node tick_watch.js <live url>
'use strict';
const path = require('path');
const { io } = require(path.join(__dirname, '..', '..', 'devserver', 'node_modules', 'socket.io-client'));

const url = process.argv[2];
if (!url) {
    console.error('usage: node tick_watch.js <live url>');
    process.exit(2);
}
const socket = io(url, { transports: ['websocket'], reconnection: true });
socket.onAny((event, payload) => {
    if (!event.startsWith('zor_')) return;
    let tick;
    try {
        tick = typeof payload === 'string' ? JSON.parse(payload) : payload;
    } catch {
        return;
    }
    if (!tick || typeof tick !== 'object') return;
    process.stdout.write(`${Date.now()} ${event} ${tick.timerBetTime} ${tick.timerStatus}\n`);
});
process.on('SIGTERM', () => {
    socket.close();
    process.exit(0);
});

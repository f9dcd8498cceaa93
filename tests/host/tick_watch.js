#!/usr/bin/env node
'use strict';

// Prints one live event's ticks as the client sees them, one line each ("tick 40 1"), so that a
// host test can time its keys to a round's betting stretch without looking at the screen.
//   node tick_watch.js --port P --event zor_divi36
const path = require('node:path');
const { parseArgs } = require('node:util');

const devserver = path.join(__dirname, '..', '..', 'devserver');
const { io } = require(path.join(devserver, 'node_modules', 'socket.io-client'));

const { values } = parseArgs({
    options: { port: { type: 'string' }, event: { type: 'string', default: 'zor_divi36' } },
});
const socket = io(`http://127.0.0.1:${values.port}`, { transports: ['websocket'] });
socket.on(values.event, (payload) => {
    try {
        const tick = JSON.parse(payload);
        process.stdout.write(`tick ${tick.timerBetTime} ${tick.timerStatus}\n`);
    } catch (e) {
        process.stdout.write(`bad tick ${String(payload).slice(0, 40)}\n`);
    }
});
socket.on('connect', () => process.stdout.write('connected\n'));

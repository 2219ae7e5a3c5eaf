// node phone-first-paint.js PAGE RUNS: serves PAGE over HTTP to headless
// Chromium set up as a phone on a slow network (a 375 px screen, the CPU
// four times slower, 150 ms and 1.6 Mbit/s, as Lighthouse's mobile run
// assumes) and prints the medians of RUNS loads: the first contentful paint
// and the load event, in ms from the request.
'use strict';
const child_process = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const [page, runs = '3'] = process.argv.slice(2);
const bytes = fs.readFileSync(page);

// One DevTools session over Chromium's pipe: commands in, replies and events out.
function open_browser(profile) {
  const browser = child_process.spawn(
    'chromium',
    ['--headless', '--no-sandbox', '--disable-gpu', '--remote-debugging-pipe', `--user-data-dir=${profile}`],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
  let next_id = 1;
  let pending = '';
  const replies = new Map();
  const listeners = [];
  browser.stdio[4].on('data', (data) => {
    pending += data.toString();
    for (let end; (end = pending.indexOf('\0')) >= 0; pending = pending.slice(end + 1)) {
      const message = JSON.parse(pending.slice(0, end));
      if (replies.has(message.id)) {
        replies.get(message.id)(message.result);
        replies.delete(message.id);
      } else {
        listeners.forEach((listener) => listener(message));
      }
    }
  });
  const send = (method, params = {}, sessionId = undefined) => new Promise((resolve) => {
    const id = next_id++;
    replies.set(id, resolve);
    browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
  });
  const next_event = (method) => new Promise((resolve) => listeners.push((message) => {
    if (message.method === method) resolve(message);
  }));
  return { browser, send, next_event };
}

async function load_once(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'phone-first-paint-'));
  const { browser, send, next_event } = open_browser(profile);
  try {
    const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
    const tab = (method, params) => send(method, params, sessionId);
    await tab('Page.enable');
    await tab('Network.enable');
    await tab('Network.setCacheDisabled', { cacheDisabled: true });
    await tab('Emulation.setDeviceMetricsOverride', { width: 375, height: 667, deviceScaleFactor: 2, mobile: true });
    await tab('Emulation.setCPUThrottlingRate', { rate: 4 });
    await tab('Network.emulateNetworkConditions',
      { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
    const loaded = next_event('Page.loadEventFired');
    await tab('Page.navigate', { url });
    await loaded;
    const { result } = await tab('Runtime.evaluate', {
      returnByValue: true,
      expression: `[performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
                    performance.getEntriesByType('navigation')[0].loadEventStart]`,
    });
    return result.value;
  } finally {
    // Closed as a person closes it, so that its helpers stop writing to the profile before it goes.
    const exited = new Promise((resolve) => browser.on('exit', resolve));
    send('Browser.close');
    await exited;
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10 });
  }
}

const median = (values) => values.sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

const server = http.createServer((request, response) => {
  response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Length': bytes.length });
  response.end(bytes);
});
server.listen(0, '127.0.0.1', async () => {
  const url = `http://127.0.0.1:${server.address().port}/`;
  const paints = [];
  const loads = [];
  for (let run = 0; run < Number(runs); run++) {
    const [paint, load] = await load_once(url);
    paints.push(paint);
    loads.push(load);
  }
  console.log(`${Math.round(median(paints))} ${Math.round(median(loads))}`);
  server.close();
});

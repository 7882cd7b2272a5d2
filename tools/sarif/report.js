// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// node report.js REPORT README
// Reads the SARIF report the Multitool wrote on one log, and prints what it
// found at each level: its errors and warnings one by one, its notes by
// rule, each with the reason README gives for keeping it. Exits 1 on any
// error or warning, or on a note that README does not explain.
"use strict";
const fs = require("fs");
const [reportPath, readmePath] = process.argv.slice(2);

// README's list of the notes that stay: "- `SARIF2002`, `SARIF2003`: why",
// the reason running on over indented lines.
function reasons(text) {
  const why = {};
  let rules = [];
  for (const line of text.split("\n")) {
    const entry = /^- ((?:`[A-Z]+[0-9]+`(?:, )?)+): (.*)$/.exec(line);
    if (entry) {
      rules = entry[1].match(/[A-Z]+[0-9]+/g);
      for (const rule of rules) why[rule] = entry[2];
    } else if (/^ {2}\S/.test(line) && rules.length) {
      for (const rule of rules) why[rule] += " " + line.trim();
    } else {
      rules = [];
    }
  }
  return why;
}

const why = reasons(fs.readFileSync(readmePath, "utf8"));
const log = JSON.parse(fs.readFileSync(reportPath, "utf8"));
const count = { error: 0, warning: 0, note: 0 };
const notes = {};
let failed = false;
for (const run of log.runs || []) {
  const rules = (run.tool && run.tool.driver && run.tool.driver.rules) || [];
  for (const result of run.results || []) {
    const rule = rules[result.ruleIndex];
    // A result without a level takes its rule's; SARIF's default is warning.
    const level = result.level ||
      (rule && rule.defaultConfiguration && rule.defaultConfiguration.level) || "warning";
    count[level] = (count[level] || 0) + 1;
    if (level === "note") {
      notes[result.ruleId] = (notes[result.ruleId] || 0) + 1;
    } else if (level !== "none") {
      failed = true;
    }
  }
  for (const invocation of run.invocations || []) {
    if (invocation.executionSuccessful === false) {
      count.error++;
      failed = true;
    }
    const notices = (invocation.toolExecutionNotifications || [])
      .concat(invocation.toolConfigurationNotifications || []);
    for (const notice of notices) {
      const level = notice.level || "warning";
      count[level] = (count[level] || 0) + 1;
      if (level === "error" || level === "warning") failed = true;
    }
  }
}
console.log(`${count.error} errors, ${count.warning} warnings, ${count.note} notes`);
for (const rule of Object.keys(notes).sort()) {
  const reason = why[rule];
  if (!reason) failed = true;
  console.log(`  note ${rule} x${notes[rule]}: ${reason || "not explained in tools/sarif/README.md"}`);
}
process.exit(failed ? 1 : 0);

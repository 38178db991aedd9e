"use strict";
// Sorts the table and the cards together by a column, and hides those whose file or luminaire
// name does not hold the filter's text. Row i of the table and card i show the same file.
(function () {
  const rows = Array.from(document.querySelectorAll("#table tbody tr"));
  const cards = Array.from(document.querySelectorAll("#cards .card"));
  const items = rows.map(function (row, i) { return { row: row, card: cards[i] }; });
  const headers = Array.from(document.querySelectorAll("#table th"));

  function key(item, column) {
    const value = item.row.dataset[column] || "";
    return column === "file" || column === "name" ? value.toLowerCase() : value;
  }

  // Numbers ascending, text in alphabetical order; a figure the file lacks goes last either way.
  function compare(column, direction) {
    return function (a, b) {
      const x = key(a, column);
      const y = key(b, column);
      if (x === "" || y === "") {
        return (x === "") - (y === "");
      }
      const numeric = column !== "file" && column !== "name";
      const order = numeric ? Number(x) - Number(y) : x.localeCompare(y);
      return direction * order;
    };
  }

  headers.forEach(function (header) {
    header.addEventListener("click", function () {
      const ascending = header.getAttribute("aria-sort") !== "ascending";
      headers.forEach(function (other) { other.removeAttribute("aria-sort"); });
      header.setAttribute("aria-sort", ascending ? "ascending" : "descending");
      items.sort(compare(header.dataset.column, ascending ? 1 : -1));
      const body = rows[0] ? rows[0].parentNode : null;
      const deck = document.getElementById("cards");
      items.forEach(function (item) {
        body.appendChild(item.row);
        deck.appendChild(item.card);
      });
    });
  });

  document.getElementById("filter").addEventListener("input", function (event) {
    const text = event.target.value.toLowerCase();
    items.forEach(function (item) {
      const shown = key(item, "file").includes(text) || key(item, "name").includes(text);
      item.row.classList.toggle("hidden", !shown);
      item.card.classList.toggle("hidden", !shown);
    });
  });
})();

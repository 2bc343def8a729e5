#!/usr/bin/env python3
"""Loopback stand-ins for the recipe database and the translation service, for trying the meals
page by hand. Prints the config.local.json lines that point the program at it, then serves until
it is stopped (Ctrl+C), writing one line per request.

    tools/fake_recipe_server.py [port]        (default: a free port)

The recipe database answers under /api/json/v1/1 (filter.php, search.php, lookup.php,
random.php), the translator answers GET /get, and /img/<id>.png is a small generated photo.
"""

import json
import struct
import sys
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

BASE = "/api/json/v1/1"


def recipe(rid, name, category, area, ingredients, instructions):
    meal = {
        "idMeal": rid,
        "strMeal": name,
        "strCategory": category,
        "strArea": area,
        "strInstructions": instructions,
        "strMealThumb": None,  # filled with this server's address at start
    }
    for n in range(1, 21):
        if n <= len(ingredients):
            measure, ingredient = ingredients[n - 1]
            meal["strIngredient%d" % n] = ingredient
            meal["strMeasure%d" % n] = measure
        else:
            meal["strIngredient%d" % n] = ""
            meal["strMeasure%d" % n] = None
    return meal


RECIPES = [
    recipe("52795", "Chicken Handi", "Chicken", "Indian",
           [("1.2 kg", "Chicken"), ("5 thinly sliced", "Onion"), ("2 finely chopped", "Tomatoes"),
            ("8 cloves chopped", "Garlic"), ("1 tbsp", "Ginger paste"), ("1/4 cup", "Vegetable oil"),
            ("2 tsp", "Cumin seeds"), ("1 cup", "Yogurt"), ("3/4 cup", "Cream")],
           "Take a large pot or wok, big enough to cook all the chicken, and heat the oil in it.\r\n"
           "Once the oil is hot, add sliced onion and fry them until deep golden brown. Then take "
           "them out on a plate and set aside.\r\nTo the same pot, add the chopped garlic and saute "
           "for a minute. Then add the chopped tomatoes and cook until tomatoes turn soft. Bake at "
           "350F for 20 minutes."),
    recipe("52940", "Brown Stew Chicken with Roasted Lemon, Thyme, Garlic Potatoes and Seasonal "
           "Vegetables", "Chicken", "Jamaican",
           [("1 whole", "Chicken"), ("1 chopped", "Tomato"), ("2 chopped", "Onions"),
            ("2 chopped", "Garlic Clove"), ("1 chopped", "Red Pepper"), ("2 sticks", "Carrots"),
            ("1 tbsp", "Lime"), ("2 tbsp", "Thyme")],
           "Squeeze lime over chicken and rub well. Drain off excess lime juice."),
    recipe("52813", "Kentucky Fried Chicken", "Chicken", "American",
           [("1 whole", "Chicken"), ("2 cups", "Flour"), ("1 tbsp", "Salt")],
           "Preheat fryer to 350°F. Coat the chicken and fry."),
    recipe("53028", "Shawarma", "Chicken", "Egyptian",
           [("8", "Chicken Thighs"), ("1 tbsp", "Coriander"), ("1 tsp", "Cumin")],
           "Combine the marinade ingredients in a large ziplock bag."),
    recipe("52772", "Teriyaki Chicken Casserole", "Chicken", "Japanese",
           [("3/4 cup", "soy sauce"), ("1/2 cup", "water"), ("1/4 cup", "brown sugar")],
           "Preheat oven to 350° F. Spray a 9x13-inch baking pan with non-stick spray."),
    recipe("52850", "Chicken Couscous", "Chicken", "Moroccan",
           [("1 tbsp", "Olive Oil"), ("1 chopped", "Onion"), ("200g", "Chicken Breast")],
           "Heat the olive oil in a large frying pan."),
    recipe("53000", "Pancakes", "Breakfast", "American",
           [("100g", "Flour"), ("2", "Eggs"), ("300ml", "Milk")],
           "Put the flour, eggs, milk in a bowl and whisk to a smooth batter."),
    recipe("53001", "Fish pie", "Seafood", "British",
           [("2 oz", "Butter"), ("1 lb", "Cod"), ("2 cups", "Milk")],
           "Heat the oven to 400F."),
    recipe("53002", "Apple Frangipan Tart", "Dessert", "British",
           [("175g", "digestive biscuits"), ("75g", "butter"), ("2", "Bramley apples")],
           ""),
]

SPANISH = {
    "Chicken Handi": "Pollo handi",
    "Brown Stew Chicken with Roasted Lemon, Thyme, Garlic Potatoes and Seasonal Vegetables":
        "Guiso criollo de pollo con limón asado, tomillo, patatas al ajo y verduras de temporada 🍋🍗",
    "Kentucky Fried Chicken": "Pollo frito estilo Kentucky",
    "Shawarma": "Shawarma",
    "Teriyaki Chicken Casserole": "Cazuela de pollo teriyaki",
    "Chicken Couscous": "Cuscús de pollo",
    "Pancakes": "Tortitas",
    "Fish pie": "Pastel de pescado",
    "Apple Frangipan Tart": "Tarta de manzana y frangipán",
}

CATEGORIES = {
    "Chicken": ["52795", "52940", "52813", "53028", "52772", "52850"],
    "Breakfast": ["53000"],
    "Starter": [],
    "Dessert": ["53002"],
    "Seafood": ["53001"],
}


def png(rgb, size=96):
    """A small PNG: a diagonal blend from the colour to white."""
    rows = b""
    for y in range(size):
        row = b"\x00"
        for x in range(size):
            t = (x + y) / (2 * size)
            row += bytes(int(c + (255 - c) * t) for c in rgb)
        rows += row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def light(meal):
    return {"idMeal": meal["idMeal"], "strMeal": meal["strMeal"], "strMealThumb": meal["strMealThumb"]}


def by_id(rid):
    for meal in RECIPES:
        if meal["idMeal"] == rid:
            return meal
    return None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        sys.stdout.write("%s %s\n" % (self.command, self.path))
        sys.stdout.flush()

    def send(self, status, body, kind="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_meals(self, meals):
        self.send(200, json.dumps({"meals": meals if meals else None}).encode())

    def do_GET(self):
        parts = urlsplit(self.path)
        query = parse_qs(parts.query, keep_blank_values=True)
        arg = lambda name: query.get(name, [""])[0]
        path = parts.path
        if path == "/get":
            text = arg("q")
            translated = SPANISH.get(text, text)
            self.send(200, json.dumps({"responseData": {"translatedText": translated}}).encode())
        elif path.startswith("/img/") and path.endswith(".png"):
            rid = path[len("/img/"):-len(".png")]
            seed = sum(map(ord, rid))
            self.send(200, png(((seed * 37) % 200, (seed * 91) % 200, (seed * 53) % 200)), "image/png")
        elif path == BASE + "/filter.php" and "i" in query:
            term = arg("i").lower()
            self.send_meals([light(m) for m in RECIPES
                             if any(term in (m["strIngredient%d" % n] or "").lower() for n in range(1, 21))])
        elif path == BASE + "/filter.php" and "c" in query:
            self.send_meals([light(by_id(r)) for r in CATEGORIES.get(arg("c"), [])])
        elif path == BASE + "/search.php":
            term = arg("s").lower()
            self.send_meals([light(m) for m in RECIPES if term and term in m["strMeal"].lower()])
        elif path == BASE + "/lookup.php":
            meal = by_id(arg("i"))
            self.send_meals([meal] if meal else None)
        elif path == BASE + "/random.php":
            self.send_meals([RECIPES[0]])
        else:
            self.send(404, b"not found", "text/plain")


def main():
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 0
    server = ThreadingHTTPServer(("127.0.0.1", port), Handler)
    base = "http://127.0.0.1:%d" % server.server_address[1]
    for meal in RECIPES:
        meal["strMealThumb"] = "%s/img/%s.png" % (base, meal["idMeal"])
    print(json.dumps({"RECIPE_API_URL": base + BASE, "TRANSLATION_API_URL": base}, indent=2))
    sys.stdout.flush()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

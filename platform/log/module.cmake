stackisles_uses(fmt::fmt)

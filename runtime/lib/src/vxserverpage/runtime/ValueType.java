package vxserverpage.runtime;

/**
 * The Java type of a page variable's value, with the conversion from and to the text in
 * which a value travels through a request parameter or the page state. Reading is strict:
 * text that is not a value of the type is refused, never turned into a default.
 */
public enum ValueType {
    BOOLEAN(Boolean.class) {
        @Override
        Object read(String text) {
            if (text.equalsIgnoreCase("true")) return Boolean.TRUE;
            if (text.equalsIgnoreCase("false")) return Boolean.FALSE;
            throw new IllegalArgumentException("not true or false");
        }
    },
    CHAR(Character.class) {
        @Override
        Object read(String text) {
            if (text.length() != 1) throw new IllegalArgumentException("not one character");
            return text.charAt(0);
        }
    },
    BYTE(Byte.class) {
        @Override
        Object read(String text) {
            return Byte.valueOf(text.trim());
        }
    },
    SHORT(Short.class) {
        @Override
        Object read(String text) {
            return Short.valueOf(text.trim());
        }
    },
    INT(Integer.class) {
        @Override
        Object read(String text) {
            return Integer.valueOf(text.trim());
        }
    },
    LONG(Long.class) {
        @Override
        Object read(String text) {
            return Long.valueOf(text.trim());
        }
    },
    FLOAT(Float.class) {
        @Override
        Object read(String text) {
            return Float.valueOf(text.trim());
        }
    },
    DOUBLE(Double.class) {
        @Override
        Object read(String text) {
            return Double.valueOf(text.trim());
        }
    },
    STRING(String.class) {
        @Override
        Object read(String text) {
            return text;
        }
    },
    /** Any other class: such a value has no text form, so it never travels as text. */
    OBJECT(Object.class) {
        @Override
        Object read(String text) {
            throw new IllegalArgumentException("a value of an object type is not read from text");
        }
    };

    private final Class<?> javaClass;

    ValueType(Class<?> javaClass) {
        this.javaClass = javaClass;
    }

    abstract Object read(String text);

    /** Whether the object is a value of this type (a boxed value for a primitive type). */
    public boolean accepts(Object value) {
        return javaClass.isInstance(value);
    }

    /**
     * The value that the text stands for.
     *
     * @throws IllegalArgumentException when the text is no value of this type
     */
    public Object parse(String text) {
        if (text == null) throw new IllegalArgumentException("no text");
        return read(text);
    }

    /** The text of a value of this type; the empty text for null. */
    public String format(Object value) {
        return value == null ? "" : String.valueOf(value);
    }

    /** Whether values of this type travel as text (every type but OBJECT). */
    public boolean hasTextForm() {
        return this != OBJECT;
    }
}

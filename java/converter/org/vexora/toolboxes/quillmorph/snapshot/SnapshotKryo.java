package org.vexora.toolboxes.quillmorph.snapshot;

import com.esotericsoftware.kryo.Kryo;
import com.esotericsoftware.kryo.KryoException;
import com.esotericsoftware.kryo.Registration;
import com.esotericsoftware.kryo.Serializer;
import com.esotericsoftware.kryo.io.Input;
import com.esotericsoftware.kryo.io.Output;
import com.esotericsoftware.kryo.serializers.FieldSerializer;
import com.esotericsoftware.kryo.util.DefaultClassResolver;
import com.esotericsoftware.kryo.util.MapReferenceResolver;
import com.icl.saxon.om.NamePool;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.ObjectInputFilter;
import java.io.ObjectInputStream;
import java.io.ObjectOutputStream;
import java.lang.reflect.Constructor;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.text.DecimalFormatSymbols;
import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;
import java.util.function.Consumer;
import java.util.regex.Pattern;

import javax.xml.transform.SourceLocator;
import javax.xml.transform.TransformerException;

import org.objenesis.instantiator.ObjectInstantiator;
import org.objenesis.instantiator.sun.UnsafeFactoryInstantiator;

/**
 * Kryo as the compiled stylesheet needs it. None of Saxon 6's classes is
 * Serializable, so the graph goes field by field; the few classes that
 * cannot have serializers of their own.
 *
 * A snapshot is read like code: only the classes of a list that the build
 * wrote beside it, and that is trusted as the snapshot itself is, are
 * registered; a class named in the payload is refused, never looked up.
 * Writing first records the classes that the graph holds.
 */
final class SnapshotKryo extends Kryo {
    /** What DecimalFormatSymbols needs of Java serialization, and nothing else. */
    private static final ObjectInputFilter DECIMAL_FORMAT_SYMBOLS = ObjectInputFilter.Config.createFilter(
        "java.text.DecimalFormatSymbols;java.util.Locale;maxdepth=4;maxrefs=64;maxarray=64;maxbytes=8192;!*");

    private final ClassNames names;

    /** A Kryo that registers each class it meets, to learn the list; its output is not for reading. */
    static SnapshotKryo recording() {
        return new SnapshotKryo(new ClassNames());
    }

    /** A Kryo that reads and writes only the classes listed, in this order. */
    static SnapshotKryo registering(List<Class<?>> classes) {
        return strict().registerAll(classes);
    }

    /** A Kryo that reads and writes no class but Kryo's own until registerAll lists them. */
    static SnapshotKryo strict() {
        SnapshotKryo kryo = new SnapshotKryo(new ClassNames());
        kryo.setRegistrationRequired(true);
        return kryo;
    }

    /** Registers the classes listed, in this order. */
    SnapshotKryo registerAll(List<Class<?>> classes) {
        for (Class<?> type : classes) {
            register(type);
        }
        return this;
    }

    /** Hands each name pool to listener as soon as it is read, before what refers to it. */
    @SuppressWarnings("unchecked")
    SnapshotKryo announcingNames(Consumer<NamePool> listener) {
        // A list without name pools makes a graph without one.
        Registration names = getClassResolver().getRegistration(NamePool.class);
        if (names != null) {
            names.setSerializer(new Announcing<>((Serializer<NamePool>) names.getSerializer(), listener));
        }
        return this;
    }

    private SnapshotKryo(ClassNames names) {
        super(names, new MapReferenceResolver());
        this.names = names;
        setReferences(true);
        setClassLoader(SnapshotKryo.class.getClassLoader());
        addDefaultSerializer(Method.class, new MethodSerializer());
        addDefaultSerializer(Path.class, new PathSerializer());
        addDefaultSerializer(TransformerException.class, new TransformerExceptionSerializer());
        addDefaultSerializer(DecimalFormatSymbols.class, new JavaSerialized());
        addDefaultSerializer(Pattern.class, new PatternSerializer());
    }

    /**
     * Field by field, as Kryo does; an anonymous class keeps the values it
     * captured (its synthetic val$ fields), which are its state (Jing's
     * compiled regular expressions).
     */
    @Override
    @SuppressWarnings("rawtypes")
    protected Serializer newDefaultSerializer(Class type) {
        Serializer serializer = super.newDefaultSerializer(type);
        if (serializer instanceof FieldSerializer && capturesValues(type)) {
            FieldSerializer<?> fields = new FieldSerializer<>(this, type);
            fields.setIgnoreSyntheticFields(false);
            return fields;
        }
        return serializer;
    }

    private static boolean capturesValues(Class<?> type) {
        for (Field field : type.getDeclaredFields()) {
            if (field.isSynthetic() && !Modifier.isStatic(field.getModifiers()) && field.getName().startsWith("val$")) {
                return true;
            }
        }
        return false;
    }

    /** The names of the classes met so far that Kryo had not registered by itself, in name order. */
    List<String> recordedClasses() {
        return new ArrayList<>(names.recorded);
    }

    /**
     * The JDK's classes through their constructors; the others without, since
     * ReflectASM's constructor access fails on Saxon's package-private
     * classes loaded by another class loader. Unsafe allocates them without
     * the accessor class that a reflection factory generates for each one,
     * which class data sharing cannot archive and the first page would wait for.
     */
    @Override
    @SuppressWarnings({"rawtypes", "unchecked"})
    protected ObjectInstantiator newInstantiator(Class type) {
        if (type.getName().startsWith("java.")) {
            return super.newInstantiator(type);
        }
        return new UnsafeFactoryInstantiator(type);
    }

    private static final class ClassNames extends DefaultClassResolver {
        final Set<String> recorded = new TreeSet<>();

        @Override
        public Registration registerImplicit(@SuppressWarnings("rawtypes") Class type) {
            recorded.add(type.getName());
            return super.registerImplicit(type);
        }

        @Override
        protected Registration readName(Input input) {
            throw new KryoException("the snapshot names a class that is not on its list");
        }
    }

    /** Another serializer's objects, each handed to a listener once read. */
    private static final class Announcing<T> extends Serializer<T> {
        private final Serializer<T> serializer;
        private final Consumer<T> listener;

        Announcing(Serializer<T> serializer, Consumer<T> listener) {
            this.serializer = serializer;
            this.listener = listener;
        }

        @Override
        public void write(Kryo kryo, Output output, T object) {
            serializer.write(kryo, output, object);
        }

        @Override
        public T read(Kryo kryo, Input input, Class<T> type) {
            T object = serializer.read(kryo, input, type);
            listener.accept(object);
            return object;
        }
    }

    /** A method by its class, name and parameter types. */
    private static final class MethodSerializer extends Serializer<Method> {
        @Override
        public void write(Kryo kryo, Output output, Method method) {
            kryo.writeClass(output, method.getDeclaringClass());
            output.writeString(method.getName());
            Class<?>[] parameters = method.getParameterTypes();
            output.writeInt(parameters.length, true);
            for (Class<?> parameter : parameters) {
                kryo.writeClass(output, parameter);
            }
        }

        @Override
        public Method read(Kryo kryo, Input input, Class<Method> type) {
            try {
                // Only a class on the list can own a method of the stylesheet.
                Class<?> owner = kryo.readClass(input).getType();
                String name = input.readString();
                Class<?>[] parameters = new Class<?>[input.readInt(true)];
                for (int index = 0; index < parameters.length; ++index) {
                    parameters[index] = kryo.readClass(input).getType();
                }
                return owner.getDeclaredMethod(name, parameters);
            } catch (ReflectiveOperationException e) {
                throw new IllegalStateException("a method of the compiled stylesheet is gone: " + e, e);
            }
        }
    }

    /** A path as its text. */
    /** A pattern is its source and flags: compiled again when read, as Java serialization does. */
    private static final class PatternSerializer extends Serializer<Pattern> {
        @Override
        public void write(Kryo kryo, Output output, Pattern pattern) {
            output.writeString(pattern.pattern());
            output.writeInt(pattern.flags());
        }

        @Override
        public Pattern read(Kryo kryo, Input input, Class<Pattern> type) {
            return Pattern.compile(input.readString(), input.readInt());
        }
    }

    private static final class PathSerializer extends Serializer<Path> {
        @Override
        public void write(Kryo kryo, Output output, Path path) {
            output.writeString(path.toString());
        }

        @Override
        public Path read(Kryo kryo, Input input, Class<Path> type) {
            return Paths.get(input.readString());
        }
    }

    /** A transformer exception (or a subclass) by its message, locator and nested exception. */
    private static final class TransformerExceptionSerializer extends Serializer<TransformerException> {
        @Override
        public void write(Kryo kryo, Output output, TransformerException exception) {
            output.writeString(exception.getMessage());
            SourceLocator locator = exception.getLocator();
            output.writeBoolean(locator != null);
            if (locator != null) {
                output.writeString(locator.getPublicId());
                output.writeString(locator.getSystemId());
                output.writeInt(locator.getLineNumber());
                output.writeInt(locator.getColumnNumber());
            }
            kryo.writeClassAndObject(output, exception.getException());
        }

        @Override
        public TransformerException read(Kryo kryo, Input input, Class<TransformerException> type) {
            String message = input.readString();
            SourceLocator locator = input.readBoolean()
                ? new Locator(input.readString(), input.readString(), input.readInt(), input.readInt())
                : null;
            Throwable nested = (Throwable) kryo.readClassAndObject(input);
            TransformerException exception;
            try {
                Constructor<TransformerException> withMessage = type.getConstructor(String.class);
                exception = withMessage.newInstance(message);
            } catch (ReflectiveOperationException e) {
                exception = new TransformerException(message);
            }
            if (locator != null) {
                exception.setLocator(locator);
            }
            if (nested != null) {
                exception.initCause(nested);
            }
            return exception;
        }
    }

    private static final class Locator implements SourceLocator {
        private final String publicId;
        private final String systemId;
        private final int line;
        private final int column;

        Locator(String publicId, String systemId, int line, int column) {
            this.publicId = publicId;
            this.systemId = systemId;
            this.line = line;
            this.column = column;
        }

        @Override
        public String getPublicId() {
            return publicId;
        }

        @Override
        public String getSystemId() {
            return systemId;
        }

        @Override
        public int getLineNumber() {
            return line;
        }

        @Override
        public int getColumnNumber() {
            return column;
        }
    }

    /** A Serializable object as its Java serialization, length first. */
    private static final class JavaSerialized extends Serializer<Object> {
        private static final int SERIALIZED_BYTES = 8192;

        @Override
        public void write(Kryo kryo, Output output, Object object) {
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            try (ObjectOutputStream out = new ObjectOutputStream(bytes)) {
                out.writeObject(object);
            } catch (IOException e) {
                throw new IllegalStateException(e);
            }
            output.writeInt(bytes.size(), true);
            output.writeBytes(bytes.toByteArray());
        }

        @Override
        public Object read(Kryo kryo, Input input, Class<Object> type) {
            int length = input.readInt(true);
            if (length < 0 || length > SERIALIZED_BYTES) {
                throw new KryoException("a serialized object of " + length + " bytes is more than its kind needs");
            }
            byte[] bytes = input.readBytes(length);
            try (ObjectInputStream in = new ObjectInputStream(new ByteArrayInputStream(bytes))) {
                in.setObjectInputFilter(DECIMAL_FORMAT_SYMBOLS);
                return in.readObject();
            } catch (IOException | ClassNotFoundException e) {
                throw new IllegalStateException(e);
            }
        }
    }
}

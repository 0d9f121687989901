package org.glimmerade.engine.test;

import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;
import java.util.Arrays;

/**
 * Runs a main class from a jar that the system class loader cannot see, as an app's classes are on Android:
 * a thread attached from native code then finds them only through the class loader saved at load time.
 * Arguments: the jar, the main class, then that class's own arguments.
 */
public final class IsolatedLauncher {
    public static void main(String[] args) throws Exception {
        URL jar = Path.of(args[0]).toUri().toURL();
        try (URLClassLoader loader = new URLClassLoader(new URL[] {jar}, ClassLoader.getPlatformClassLoader())) {
            Class<?> mainClass = Class.forName(args[1], true, loader);
            Method main = mainClass.getMethod("main", String[].class);
            main.invoke(null, (Object) Arrays.copyOfRange(args, 2, args.length));
        }
    }
}

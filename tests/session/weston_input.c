/* A weston module for the tests: a seat with a pointer and a keyboard on a
 * compositor that has none (the headless backend), driven by commands that a
 * test writes, one a line, to the FIFO $XDG_RUNTIME_DIR/weston-input:
 *
 *   windows            the toplevels from the top of the stack down, one a
 *                      line: "window X Y WIDTH HEIGHT ACTIVATED FOCUSED TITLE"
 *                      (the window's own geometry, without shadows; ACTIVATED
 *                      as the shell told the client, FOCUSED: it has the
 *                      keyboard)
 *   motion X Y         the pointer to a point of the screen
 *   button CODE 1|0    a button pressed (1) or released (0): CODE as in
 *                      linux/input-event-codes.h, BTN_LEFT being 272
 *   click X Y          motion, then the left button pressed and released
 *   key CODE           a key pressed and released: KEY_ENTER is 28, KEY_ESC 1,
 *                      KEY_SPACE 57
 *   close TITLE        asks the first toplevel captioned TITLE to close, as a
 *                      compositor's own close does (xdg_toplevel.close); one
 *                      held by "hold TITLE" also when it is out of view
 *   hold TITLE         keeps hold of the first toplevel captioned TITLE, so
 *                      that "close" still finds it once it is minimised (the
 *                      shell then takes it off every layer, as a taskbar's
 *                      close would still reach it)
 *   pixels FILE TITLE  writes what the first toplevel captioned TITLE shows
 *                      (its surface, a client's own title bar included) to
 *                      FILE as a binary PPM; needs a renderer that has pixels
 *                      (weston --use-pixman)
 *
 * Every command is answered in $XDG_RUNTIME_DIR/weston-input.out: a line
 * "begin N", what it prints, and "ok N" (or "error N: why"), N counting the
 * commands from 1. Loaded with weston --modules=/path/to/weston-input.so. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
#include <wayland-server-core.h>

/* libweston exports these to its backends without installing their header
 * (libweston/backend.h, libweston-internal.h of weston 10). */
struct xkb_keymap;
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *ec,
		      const char *seat_name);
int weston_seat_init_pointer(struct weston_seat *seat);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);
void notify_motion_absolute(struct weston_seat *seat, const struct timespec *time,
			    double x, double y);
void notify_button(struct weston_seat *seat, const struct timespec *time,
		   int32_t button, enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat *seat);
void notify_key(struct weston_seat *seat, const struct timespec *time, uint32_t key,
		enum wl_keyboard_key_state state,
		enum weston_key_state_update update_state);

#define BTN_LEFT_CODE 0x110

struct test_input {
	struct weston_compositor *compositor;
	struct weston_seat seat;
	struct wl_event_source *source;
	struct wl_listener destroy;
	int fd;
	FILE *out;
	char fifo[4096];
	char line[4096];
	size_t used;
	unsigned long count;
	/* The toplevel of "hold", until its surface goes. */
	struct weston_desktop_surface *held;
	struct wl_listener held_destroy;
};

static void
now(struct timespec *ts)
{
	weston_compositor_get_time(ts);
}

static void
motion(struct test_input *in, double x, double y)
{
	struct timespec ts;
	now(&ts);
	notify_motion_absolute(&in->seat, &ts, x, y);
	notify_pointer_frame(&in->seat);
}

static void
button(struct test_input *in, int code, int pressed)
{
	struct timespec ts;
	now(&ts);
	notify_button(&in->seat, &ts, code,
		      pressed ? WL_POINTER_BUTTON_STATE_PRESSED
			      : WL_POINTER_BUTTON_STATE_RELEASED);
	notify_pointer_frame(&in->seat);
}

static void
key(struct test_input *in, uint32_t code)
{
	struct timespec ts;
	now(&ts);
	notify_key(&in->seat, &ts, code, WL_KEYBOARD_KEY_STATE_PRESSED,
		   STATE_UPDATE_AUTOMATIC);
	now(&ts);
	notify_key(&in->seat, &ts, code, WL_KEYBOARD_KEY_STATE_RELEASED,
		   STATE_UPDATE_AUTOMATIC);
}

/* Calls f for every mapped view of a toplevel, from the top of the stack
 * down, until it returns nonzero. */
static void
each_toplevel(struct test_input *in,
	      int (*f)(struct test_input *, struct weston_view *,
		       struct weston_desktop_surface *, void *),
	      void *data)
{
	struct weston_layer *layer;
	struct weston_view *view;

	wl_list_for_each(layer, &in->compositor->layer_list, link) {
		wl_list_for_each(view, &layer->view_list.link, layer_link.link) {
			struct weston_desktop_surface *ds;
			if (!weston_view_is_mapped(view))
				continue;
			ds = weston_surface_get_desktop_surface(view->surface);
			if (!ds)
				continue;
			if (f(in, view, ds, data))
				return;
		}
	}
}

static int
print_window(struct test_input *in, struct weston_view *view,
	     struct weston_desktop_surface *ds, void *data)
{
	struct weston_keyboard *keyboard = weston_seat_get_keyboard(&in->seat);
	struct weston_geometry g = weston_desktop_surface_get_geometry(ds);
	const char *title = weston_desktop_surface_get_title(ds);
	(void)data;
	fprintf(in->out, "window %d %d %d %d %d %d %s\n",
		(int)view->geometry.x + g.x, (int)view->geometry.y + g.y,
		g.width, g.height,
		weston_desktop_surface_get_activated(ds) ? 1 : 0,
		keyboard && keyboard->focus == view->surface ? 1 : 0,
		title ? title : "");
	return 0;
}

static int
close_titled(struct test_input *in, struct weston_view *view,
	     struct weston_desktop_surface *ds, void *data)
{
	const char *title = weston_desktop_surface_get_title(ds);
	char **wanted = data;
	(void)in;
	(void)view;
	if (!title || strcmp(title, *wanted) != 0)
		return 0;
	weston_desktop_surface_close(ds);
	*wanted = NULL;
	return 1;
}

struct pixels_request {
	const char *title;
	const char *file;
	const char *error;
};

static int
save_pixels(struct test_input *in, struct weston_view *view,
	    struct weston_desktop_surface *ds, void *data)
{
	struct pixels_request *req = data;
	const char *title = weston_desktop_surface_get_title(ds);
	int width = 0, height = 0, x, y;
	unsigned char *rgba;
	size_t size;
	FILE *f;
	(void)in;

	if (!title || strcmp(title, req->title) != 0)
		return 0;
	weston_surface_get_content_size(view->surface, &width, &height);
	size = (size_t)width * (size_t)height * 4;
	rgba = size ? malloc(size) : NULL;
	if (!rgba) {
		req->error = "no pixels to read";
		return 1;
	}
	/* Rows of red, green, blue, alpha, from the top. */
	if (weston_surface_copy_content(view->surface, rgba, size, 0, 0, width, height) < 0) {
		req->error = "the renderer cannot read pixels (weston --use-pixman)";
	} else if (!(f = fopen(req->file, "we"))) {
		req->error = "cannot write the file";
	} else {
		fprintf(f, "P6\n%d %d\n255\n", width, height);
		for (y = 0; y < height; ++y)
			for (x = 0; x < width; ++x)
				fwrite(rgba + ((size_t)y * (size_t)width + (size_t)x) * 4, 1, 3, f);
		fclose(f);
		req->error = NULL;
	}
	free(rgba);
	return 1;
}

static void
held_gone(struct wl_listener *listener, void *data)
{
	struct test_input *in = wl_container_of(listener, in, held_destroy);
	(void)data;
	wl_list_remove(&in->held_destroy.link);
	in->held = NULL;
}

static int
hold_titled(struct test_input *in, struct weston_view *view,
	    struct weston_desktop_surface *ds, void *data)
{
	const char *title = weston_desktop_surface_get_title(ds);
	char **wanted = data;
	if (!title || strcmp(title, *wanted) != 0)
		return 0;
	if (in->held)
		held_gone(&in->held_destroy, NULL);
	in->held = ds;
	in->held_destroy.notify = held_gone;
	wl_signal_add(&view->surface->destroy_signal, &in->held_destroy);
	*wanted = NULL;
	return 1;
}

/* Runs one command; returns an error text, or NULL. */
static const char *
run(struct test_input *in, char *cmd)
{
	double x, y;
	int code, state, n = 0;

	if (strcmp(cmd, "windows") == 0) {
		each_toplevel(in, print_window, NULL);
	} else if (sscanf(cmd, "motion %lf %lf%n", &x, &y, &n) == 2 && !cmd[n]) {
		motion(in, x, y);
	} else if (sscanf(cmd, "button %d %d%n", &code, &state, &n) == 2 && !cmd[n]) {
		button(in, code, state);
	} else if (sscanf(cmd, "click %lf %lf%n", &x, &y, &n) == 2 && !cmd[n]) {
		motion(in, x, y);
		button(in, BTN_LEFT_CODE, 1);
		button(in, BTN_LEFT_CODE, 0);
	} else if (sscanf(cmd, "key %d%n", &code, &n) == 1 && !cmd[n]) {
		key(in, (uint32_t)code);
	} else if (strncmp(cmd, "close ", 6) == 0) {
		/* close_titled clears it once it has closed one. */
		char *wanted = cmd + 6;
		each_toplevel(in, close_titled, &wanted);
		if (wanted && in->held) {
			const char *title = weston_desktop_surface_get_title(in->held);
			if (title && strcmp(title, wanted) == 0) {
				weston_desktop_surface_close(in->held);
				wanted = NULL;
			}
		}
		if (wanted)
			return "no such window";
	} else if (strncmp(cmd, "hold ", 5) == 0) {
		char *wanted = cmd + 5;
		each_toplevel(in, hold_titled, &wanted);
		if (wanted)
			return "no such window";
	} else if (strncmp(cmd, "pixels ", 7) == 0) {
		struct pixels_request req = { NULL, cmd + 7, "no such window" };
		char *space = strchr(cmd + 7, ' ');
		if (!space)
			return "pixels FILE TITLE";
		*space = '\0';
		req.title = space + 1;
		each_toplevel(in, save_pixels, &req);
		return req.error;
	} else {
		return "unknown command";
	}
	return NULL;
}

static int
readable(int fd, uint32_t mask, void *data)
{
	struct test_input *in = data;
	ssize_t got;
	char *end;
	(void)mask;

	got = read(fd, in->line + in->used, sizeof in->line - 1 - in->used);
	if (got <= 0)
		return 0;
	in->used += (size_t)got;
	in->line[in->used] = '\0';
	while ((end = strchr(in->line, '\n'))) {
		const char *error;
		*end = '\0';
		++in->count;
		fprintf(in->out, "begin %lu\n", in->count);
		error = run(in, in->line);
		if (error)
			fprintf(in->out, "error %lu: %s\n", in->count, error);
		else
			fprintf(in->out, "ok %lu\n", in->count);
		fflush(in->out);
		in->used -= (size_t)(end + 1 - in->line);
		memmove(in->line, end + 1, in->used + 1);
	}
	/* A line longer than the buffer: dropped. */
	if (in->used == sizeof in->line - 1)
		in->used = 0;
	return 0;
}

static void
destroyed(struct wl_listener *listener, void *data)
{
	struct test_input *in = wl_container_of(listener, in, destroy);
	(void)data;
	/* The seat stays: the compositor's own shutdown still walks its seats. */
	wl_list_remove(&in->destroy.link);
	if (in->held)
		held_gone(&in->held_destroy, NULL);
	wl_event_source_remove(in->source);
	close(in->fd);
	fclose(in->out);
	unlink(in->fifo);
}

WL_EXPORT int
wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[])
{
	const char *dir = getenv("XDG_RUNTIME_DIR");
	struct test_input *in;
	char out[4096];
	(void)argc;
	(void)argv;

	if (!dir) {
		weston_log("weston-input: no XDG_RUNTIME_DIR\n");
		return -1;
	}
	in = calloc(1, sizeof *in);
	if (!in)
		return -1;
	in->compositor = compositor;
	snprintf(in->fifo, sizeof in->fifo, "%s/weston-input", dir);
	snprintf(out, sizeof out, "%s/weston-input.out", dir);
	unlink(in->fifo);
	if (mkfifo(in->fifo, 0600) < 0) {
		weston_log("weston-input: mkfifo %s: %s\n", in->fifo, strerror(errno));
		free(in);
		return -1;
	}
	/* Read and write: a writer that comes and goes never leaves it at end
	 * of file. */
	in->fd = open(in->fifo, O_RDWR | O_NONBLOCK | O_CLOEXEC);
	in->out = fopen(out, "we");
	if (in->fd < 0 || !in->out) {
		weston_log("weston-input: cannot open %s or %s\n", in->fifo, out);
		if (in->fd >= 0)
			close(in->fd);
		if (in->out)
			fclose(in->out);
		free(in);
		return -1;
	}

	weston_seat_init(&in->seat, compositor, "default");
	weston_seat_init_pointer(&in->seat);
	if (weston_seat_init_keyboard(&in->seat, NULL) < 0)
		weston_log("weston-input: no keyboard (no keymap?)\n");

	in->source = wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display),
					  in->fd, WL_EVENT_READABLE, readable, in);
	in->destroy.notify = destroyed;
	wl_signal_add(&compositor->destroy_signal, &in->destroy);
	weston_log("weston-input: commands on %s\n", in->fifo);
	return 0;
}

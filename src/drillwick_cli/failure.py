"""How a command stops early: one line on standard error and an exit status."""


class CommandError(Exception):
    """Stops the command: `drillwick: MESSAGE` on standard error, exit `status`."""

    status = 1


class UsageError(CommandError):
    """A command line that names something that is not there."""

    status = 2

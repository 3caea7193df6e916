#include "platform/sys/fuso_horario.h"
#include "platform/ui/aplicacao.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    zel::sys::FixarFusoHorarioLocal();
    zeltest::PastasDoUsuarioPrivadas();
    // The test run's certificates, made once for all its processes (tests/CMakeLists.txt).
    if (qEnvironmentVariableIsEmpty("ZELMORA_CERTIFICADOS_TESTE"))
        qputenv("ZELMORA_CERTIFICADOS_TESTE", ZEL_CERTIFICADOS_TESTE);
    ::testing::InitGoogleTest(&argc, argv);
    zeltest::RegistroNovoACadaTeste();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zel::ui::Aplicacao app(argc, argv);
    return RUN_ALL_TESTS();
}

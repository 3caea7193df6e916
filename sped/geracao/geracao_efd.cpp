#include "sped/geracao/geracao_efd.h"

#include "app/util_datas.h"
#include "fiscal/icms_escriturado.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "sped/efd/efd_bloco_1.h"
#include "sped/efd/efd_bloco_g.h"
#include "sped/efd/efd_bloco_k.h"
#include "sped/geracao/cfop_entradas.h"
#include "sped/geracao/conversores_bloco_0.h"
#include "sped/geracao/geracao_bloco_c.h"
#include "sped/geracao/geracao_bloco_d.h"
#include "sped/geracao/geracao_bloco_e.h"
#include "sped/geracao/geracao_bloco_h.h"

#include <QTime>
#include <stdexcept>

namespace {

// Thrown from the block C hook when the user asked to cancel; caught by BlocoC.
struct GeracaoCancelada {};

} // namespace

TGeracaoEFD::TGeracaoEFD() : sped_(std::make_unique<TVorqSPEDFiscal>()) {}

TGeracaoEFD::~TGeracaoEFD() = default;

QString TGeracaoEFD::MsgBufferNotas()
{
    return QStringLiteral("Informe em \"Buffer Notas\" um número de notas maior que zero!");
}

QString TGeracaoEFD::MsgSemBloco0()
{
    return QStringLiteral("Nenhum bloco foi gerado para o arquivo. Gere os blocos a partir do \"Bloco 0\" ou use "
                          "\"Gerar o arquivo do SPED Fiscal completo\".");
}

void TGeracaoEFD::AtualizaPeriodo(int Ano, int Mes)
{
    const QDate inicio(Ano, Mes, 1);
    dataInicial_ = QDateTime(inicio, QTime(0, 0));
    dataFinal_ = TUtil::GetUltimoDiaMes(inicio);
}

TParametrosGeracao TGeracaoEFD::Parametros() const
{
    TParametrosGeracao p;
    p.DataInicial = dataInicial_.date();
    p.DataFinal = dataFinal_.date();
    p.Perfil = FPerfil;
    p.ContribuinteIPI = TUtil::GetIndicadorAtividade(Opcoes.Atividade) == atIndustrial;
    const bool simples = zel::fiscal::EmpresaNoSimplesNacional();
    p.CreditoICMS = !simples;
    p.CreditoIPI = p.ContribuinteIPI && !simples;
    p.CreditoPISCOFINS = !simples;
    return p;
}

void TGeracaoEFD::Bloco0()
{
    bloco0Preenchido_ = false;
    sped_->SetDT_INI(dataInicial_.date());
    sped_->SetDT_FIN(dataFinal_.date());
    // A layout the program does not write is refused before the file is taken.
    TUtil::GetCodigoVersao(Opcoes.VersaoLayout);
    RecusarEntradasComCFOPDeSaida();
    if (Concomitante) {
        sped_->SetLinhasBuffer(BufferLinhas);
        sped_->IniciaGeracao();
    }
    GerarBloco0(*sped_, Parametros(), Opcoes);
    if (Concomitante)
        sped_->WriteBloco_0();
    bloco0Preenchido_ = true;
}

void TGeracaoEFD::RecusarEntradasComCFOPDeSaida() const
{
    QList<int> notas;
    const QStringList itens = EntradasComCFOPDeSaida(dataInicial_.date(), dataFinal_.date(), &notas);
    if (!itens.isEmpty())
        throw RecusaEntradasComCFOPDeSaida(itens, notas);
}

bool TGeracaoEFD::BlocoC()
{
    if (Concomitante && BufferNotas < 1)
        throw std::invalid_argument(MsgBufferNotas().toStdString());
    RecusarEntradasComCFOPDeSaida();
    TParametrosGeracao p = Parametros();
    if (Concomitante) {
        const qint64 lote = BufferNotas;
        p.DocumentosPorLote = lote;
        p.AposDocumentoC100 = [this, lote](qint64 Documentos) {
            if (cancelarC_)
                throw GeracaoCancelada{};
            if (Documentos % lote != 0)
                return;
            sped_->WriteBloco_C(false);
            if (AoGravarLoteC)
                AoGravarLoteC(Documentos);
            // The screen let the user act while the batch was written.
            if (cancelarC_)
                throw GeracaoCancelada{};
        };
    }
    preenchendoC_ = true;
    cancelarC_ = false;
    try {
        GerarBlocoC(*sped_, p);
    } catch (const GeracaoCancelada&) {
        // The filling is over and its records no longer in use: now they may go.
        preenchendoC_ = false;
        cancelarC_ = false;
        sped_->CancelaGeracao();
        return false;
    } catch (...) {
        preenchendoC_ = false;
        cancelarC_ = false;
        throw;
    }
    preenchendoC_ = false;
    const bool cancelar = cancelarC_;
    cancelarC_ = false;
    if (cancelar) {
        sped_->CancelaGeracao();
        return false;
    }
    if (Concomitante)
        sped_->WriteBloco_C(true);
    return true;
}

void TGeracaoEFD::BlocoD(const std::function<void()>& AposConsultas)
{
    GerarBlocoD(*sped_, Parametros(), AposConsultas);
    if (Concomitante)
        sped_->WriteBloco_D();
}

void TGeracaoEFD::BlocoE()
{
    GerarBlocoE(*sped_, Parametros());
    if (Concomitante)
        sped_->WriteBloco_E();
}

void TGeracaoEFD::BlocoG()
{
    dynamic_cast<TBloco_G&>(sped_->Bloco_G()).RegistroG001New()->IND_MOV = imSemDados;
    if (Concomitante)
        sped_->WriteBloco_G();
}

void TGeracaoEFD::BlocoH()
{
    GerarBlocoH(*sped_, Parametros());
    if (Concomitante)
        sped_->WriteBloco_H();
}

void TGeracaoEFD::BlocoK()
{
    dynamic_cast<TBloco_K&>(sped_->Bloco_K()).RegistroK001New()->IND_MOV = imSemDados;
}

void TGeracaoEFD::Bloco1()
{
    TBloco_1& b = sped_->Bloco_1();
    b.Registro1001New()->IND_MOV = imComDados;
    TRegistro1010* r = b.Registro1010New();
    for (QString* indicador : {&r->IND_EXP, &r->IND_CCRF, &r->IND_COMB, &r->IND_USINA, &r->IND_VA, &r->IND_EE,
                               &r->IND_CART, &r->IND_FORM, &r->IND_AER})
        *indicador = QStringLiteral("N");
    if (Concomitante)
        sped_->WriteBloco_1();
}

void TGeracaoEFD::Bloco9()
{
    sped_->WriteBloco_9();
    // The file is complete: its records go and the generation closes, so the next run's
    // "Bloco 0" opens a new one instead of filling records that would never be written.
    sped_->CancelaGeracao();
    bloco0Preenchido_ = false;
}

void TGeracaoEFD::GerarTXT()
{
    if (!bloco0Preenchido_)
        throw std::invalid_argument(MsgSemBloco0().toStdString());
    // Written or not, the records are cleared.
    bloco0Preenchido_ = false;
    sped_->SetLinhasBuffer(BufferLinhas);
    sped_->SaveFileTXT();
}

void TGeracaoEFD::CancelaGeracao()
{
    if (preenchendoC_) {
        cancelarC_ = true;
        return;
    }
    sped_->CancelaGeracao();
    bloco0Preenchido_ = false;
}

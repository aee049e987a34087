/*
 * Solves the node equations with hypre's conjugate gradients, preconditioned by BoomerAMG. The
 * system is copied row by row into an IJ matrix, the right-hand side and a zero starting guess
 * into IJ vectors, and the solver works on the ParCSR objects behind them. The result is read back
 * from ijX if the iteration converged. StartMpi has to succeed before the first solve, because the
 * hypre objects are created on MPI_COMM_WORLD, and StopMpi comes after the last one.
 */
#include "bench/amg_solver.h"

#include <HYPRE.h>
#include <HYPRE_krylov.h>
#include <HYPRE_parcsr_ls.h>
#include <mpi.h>

#include <cstdlib>

bool StartMpi() {
  // The benchmark may run as root (in CI it does); Open MPI refuses that
  // unless told twice.
  setenv("OMPI_ALLOW_RUN_AS_ROOT", "1", 1);
  // Both variables have to be in the environment before MPI_Init reads it.
  setenv("OMPI_ALLOW_RUN_AS_ROOT_CONFIRM", "1", 1);
  return MPI_Init(nullptr, nullptr) == MPI_SUCCESS;
}

void StopMpi() { MPI_Finalize(); }

std::vector<double> SolveBoomerAmgPcg(const PeerSystem& s) {
  const HYPRE_Int n = s.size;
  // An empty system has an empty solution; going on would ask hypre for the row range 0 to -1.
  if (n == 0) return {};
  HYPRE_IJMatrix ij;
  HYPRE_IJMatrixCreate(MPI_COMM_WORLD, 0, n - 1, 0, n - 1, &ij);
  HYPRE_IJMatrixSetObjectType(ij, HYPRE_PARCSR);
  std::vector<HYPRE_Int> rowSizes(n);
  // One entry for the diagonal plus the neighbours: offsets 4 and 7 give 1 + 3 = 4.
  for (HYPRE_Int r = 0; r < n; ++r) rowSizes[r] = 1 + s.start[r + 1] - s.start[r];
  HYPRE_IJMatrixSetRowSizes(ij, rowSizes.data());
  HYPRE_IJMatrixInitialize(ij);
  std::vector<HYPRE_BigInt> columns;
  std::vector<double> values;
  for (HYPRE_Int r = 0; r < n; ++r) {
    columns.assign(1, r);
    values.assign(1, s.diagonal[r]);
    for (std::int32_t e = s.start[r]; e < s.start[r + 1]; ++e) {
      columns.push_back(s.columns[e]);
      // Neighbours couple with -1. The diagonal was put in first, so s.columns must not list it
      // again, and the entries pushed here must add up to rowSizes[r].
      values.push_back(-1.0);
    }
    HYPRE_Int count = rowSizes[r];
    HYPRE_BigInt row = r;
    HYPRE_IJMatrixSetValues(ij, 1, &count, &row, columns.data(), values.data());
  }
  HYPRE_IJMatrixAssemble(ij);
  HYPRE_ParCSRMatrix a;
  // The ParCSR object still belongs to ij, so it is not destroyed separately below.
  HYPRE_IJMatrixGetObject(ij, reinterpret_cast<void**>(&a));

  std::vector<HYPRE_BigInt> rows(n);
  for (HYPRE_Int r = 0; r < n; ++r) rows[r] = r;
  const std::vector<double> zeros(n, 0.0);
  HYPRE_IJVector ijB;
  HYPRE_IJVector ijX;
  HYPRE_ParVector b;
  HYPRE_ParVector x;
  for (HYPRE_IJVector* v : {&ijB, &ijX}) {
    HYPRE_IJVectorCreate(MPI_COMM_WORLD, 0, n - 1, v);
    HYPRE_IJVectorSetObjectType(*v, HYPRE_PARCSR);
    HYPRE_IJVectorInitialize(*v);
  }
  HYPRE_IJVectorSetValues(ijB, n, rows.data(), s.rightHandSide.data());
  HYPRE_IJVectorSetValues(ijX, n, rows.data(), zeros.data());
  HYPRE_IJVectorAssemble(ijB);
  HYPRE_IJVectorAssemble(ijX);
  HYPRE_IJVectorGetObject(ijB, reinterpret_cast<void**>(&b));
  HYPRE_IJVectorGetObject(ijX, reinterpret_cast<void**>(&x));

  // The usual settings for a 2-D Laplacian: HMIS coarsening, extended+i
  // interpolation of at most 4 entries, symmetric l1 Gauss-Seidel (CG needs
  // a symmetric preconditioner), one V-cycle per iteration.
  HYPRE_Solver amg;
  HYPRE_BoomerAMGCreate(&amg);
  HYPRE_BoomerAMGSetCoarsenType(amg, 10);
  HYPRE_BoomerAMGSetInterpType(amg, 6);
  HYPRE_BoomerAMGSetPMaxElmts(amg, 4);
  HYPRE_BoomerAMGSetStrongThreshold(amg, 0.25);
  HYPRE_BoomerAMGSetRelaxType(amg, 8);
  HYPRE_BoomerAMGSetNumSweeps(amg, 1);
  HYPRE_BoomerAMGSetMaxIter(amg, 1);
  // A zero tolerance together with one iteration makes each call a fixed single cycle instead of a
  // solve with its own stopping test.
  HYPRE_BoomerAMGSetTol(amg, 0.0);
  HYPRE_BoomerAMGSetPrintLevel(amg, 0);

  HYPRE_Solver pcg;
  HYPRE_ParCSRPCGCreate(MPI_COMM_WORLD, &pcg);
  HYPRE_PCGSetTol(pcg, 1e-11);  // ||r|| / ||b|| in the 2-norm
  // Without this hypre would measure the residual in the preconditioner's norm and the tolerance
  // would mean something else.
  HYPRE_PCGSetTwoNorm(pcg, 1);
  HYPRE_PCGSetMaxIter(pcg, 1000);
  HYPRE_PCGSetPrintLevel(pcg, 0);
  HYPRE_PCGSetPrecond(pcg, reinterpret_cast<HYPRE_PtrToSolverFcn>(HYPRE_BoomerAMGSolve),
                      reinterpret_cast<HYPRE_PtrToSolverFcn>(HYPRE_BoomerAMGSetup), amg);
  HYPRE_ParCSRPCGSetup(pcg, a, b, x);
  HYPRE_ParCSRPCGSolve(pcg, a, b, x);
  HYPRE_Int converged = 0;
  HYPRE_PCGGetConverged(pcg, &converged);

  std::vector<double> solution;
  // Stopping at 1000 iterations without reaching the tolerance leaves the vector empty, which is
  // how the caller learns of the failure.
  if (converged) {
    solution.resize(n);
    HYPRE_IJVectorGetValues(ijX, n, rows.data(), solution.data());
  }
  HYPRE_ParCSRPCGDestroy(pcg);
  HYPRE_BoomerAMGDestroy(amg);
  HYPRE_IJVectorDestroy(ijX);
  HYPRE_IJVectorDestroy(ijB);
  HYPRE_IJMatrixDestroy(ij);
  return solution;
}
